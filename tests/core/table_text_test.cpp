#include "table_text.h"

#include <gtest/gtest.h>

using namespace tolvane;

namespace {

const TextTable Sample{
    {"纸张", "每件（元）"}, {"大度", "0.0757"}, {"a,b", "say \"hi\""}, {"two\nlines", "-3"}, {},
};

} // namespace

TEST(TableTextTest, EachFormatKeepsTheCellsApart) {
    EXPECT_EQ(TabSeparatedText(Sample),
              "纸张\t每件（元）\n大度\t0.0757\na,b\tsay \"hi\"\ntwo lines\t-3\n\n");
    EXPECT_EQ(CsvText(Sample), "\xEF\xBB\xBF"
                               "纸张,每件（元）\r\n大度,0.0757\r\n\"a,b\",\"say \"\"hi\"\"\"\r\n"
                               "\"two\nlines\",-3\r\n\r\n");
    const std::string html = HtmlTable(Sample);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>纸张</td><td>每件（元）</td></tr>"), std::string::npos);
    // Plain numbers are marked as numbers; text that merely holds digits is not.
    EXPECT_NE(html.find("<td>大度</td><td x:num>0.0757</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>a,b</td><td>say &quot;hi&quot;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td x:num>-3</td>"), std::string::npos);
    EXPECT_EQ(HtmlTable({{"1194×889", "97.53%", "1.2.3", "-"}}).find("x:num"), std::string::npos);
}

// What the quote register keeps as tab-separated text reads back as the
// table it was, empty cells, empty rows and a missing last line end included.
TEST(TableTextTest, TabSeparatedTextReadsBackAsItsTable) {
    const TextTable flat{{"纸张", "", "每件（元）"}, {}, {"大度", "0.0757"}, {""}, {"x"}};
    TextTable expected = flat;
    expected[3].clear(); // one empty cell and no cell write the same line
    EXPECT_EQ(ReadTabSeparatedText(TabSeparatedText(flat)), expected);
    EXPECT_EQ(ReadTabSeparatedText(TabSeparatedText(Sample))[3],
              (std::vector<std::string>{"two lines", "-3"}));
    EXPECT_EQ(ReadTabSeparatedText("a\tb"), (TextTable{{"a", "b"}}));
    EXPECT_TRUE(ReadTabSeparatedText("").empty());
}
