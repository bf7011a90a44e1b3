#include "press_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvane;

namespace {

const std::string Header = "名称\t最大长\t最大宽\t千印价\t起印\t版价\n";

} // namespace

// What a spreadsheet saves reads as our own file does: a byte-order mark,
// CR LF, commas with quoted cells and grouped thousands, an old file of six
// columns, blank lines and empty cells to the right.
TEST(PressFileTest, ReadsWhatASpreadsheetSaves) {
    const Press plain{"对开机", 900, 640, WholeDecimal(35), 2, WholeDecimal(100)};
    const struct {
        const char* what;
        std::string text;
    } files[] = {
        {"our own", PressesText({plain})},
        {"six columns", Header + "对开机\t640\t900\t35\t2\t100\n"},
        {"mark and CR LF", "\xEF\xBB\xBF" + Header + "对开机\t900\t640\t35.00\t2\t100\r\n\r\n"},
        {"commas", "名称,最大长,最大宽,千印价,起印,版价\r\n对开机,900,640,35,2,\"100\"\r\n"},
        {"empty cells right", Header + "对开机\t900\t640\t35\t2\t100\t\t\t\t\t\t\t\n"},
        {"no header, CR only", "对开机\t900\t640\t35\t2\t100\r"},
    };
    for (const auto& f : files) {
        const PressFileReading read = ReadPressFile(f.text);
        EXPECT_EQ(read.Error, "") << f.what;
        EXPECT_EQ(read.Presses, std::vector<Press>{plain}) << f.what;
    }
    // A quoted name keeps its comma, quote and line break; grouped digits.
    const PressFileReading quoted =
        ReadPressFile("\"甲, \"\"新\"\"\n机\",\"1,200\",900,\"1,000.5\",0,0\n乙,900,640,1,0,0\n");
    ASSERT_EQ(quoted.Error, "");
    ASSERT_EQ(quoted.Presses.size(), 2u);
    EXPECT_EQ(quoted.Presses[0].Name, "甲, \"新\"\n机");
    EXPECT_EQ(quoted.Presses[0].Length, 1200);
    EXPECT_EQ(quoted.Presses[0].ThousandPrice, (Decimal{10005, 1}));
}

// A file that cannot be read says where and why, and gives no press.
TEST(PressFileTest, NamesTheLineAndTheCell) {
    const struct {
        std::string text;
        const char* error;
    } files[] = {
        {"", "文件中没有印刷机（是空的，或只有表头），未读取。"},
        {Header, "文件中没有印刷机（是空的，或只有表头），未读取。"},
        {Header + "\n\n", "文件中没有印刷机（是空的，或只有表头），未读取。"},
        {Header + "甲\t900\t640\t35\t2\n",
         "第 2 行有 5 列：每台印刷机须为 6 到 11 列，以制表符或逗号分隔。"},
        {Header + "甲\t900\t640\t35\t2\t1\n乙\t900\t640\t999999999999999\t2\t1\n",
         "第 3 行第 4 列（千印价）不是 0 到 100,000 元的金额（最多两位小数）。"},
        {Header + "甲\t900\t640\t-35\t2\t1\n", "第 2 行第 4 列（千印价）不能为负数。"},
        {Header + "甲\t900\t640\t100000.01\t2\t1\t色令\n",
         "第 2 行第 4 列（色令价）不是 0 到 100,000 元的金额（最多两位小数）。"},
        {Header + "甲\t900\t640\t35\t1001\t1\n",
         "第 2 行第 5 列（起印）不是 0 到 1,000 的整数（千印）。"},
        {Header + "甲\t900\t0\t35\t2\t1\n",
         "第 2 行第 3 列（最大宽）不是 1 到 10,000 的整数（毫米）。"},
        {Header + "甲\t900\t640\t35\t2\t1\t张\n", "第 2 行第 7 列（计价）须为“千印”或“色令”。"},
        {Header + "甲\t900\t640\t35\t2\t1\t千印\t0\t9\n",
         "第 2 行第 9 列（色组）不是 1 到 8 的整数。"},
        {Header + "甲\t900\t640\t35\t2\t1\t千印\t0\t4\t950\t300\n",
         "第 2 行第 10 列（最小长）大于最大纸张。"},
        {Header + " \t900\t640\t35\t2\t1\n", "第 2 行第 1 列（名称）不能为空。"},
        // The line a quoted line break leaves is still counted.
        {Header + "\"甲\n机\"\t900\t640\t35\t2\t1\n乙\t9\t6\t3\t2\tx\n",
         "第 4 行第 6 列（版价）不是 0 到 100,000 元的金额（最多两位小数）。"},
    };
    for (const auto& f : files) {
        const PressFileReading read = ReadPressFile(f.text);
        EXPECT_EQ(read.Error, f.error) << f.text;
        EXPECT_TRUE(read.Presses.empty()) << f.text;
    }
}

// A thousand presses are read; one more is refused rather than read on.
TEST(PressFileTest, RefusesMoreThanAThousandPresses) {
    std::string text = Header;
    for (std::size_t i = 0; i < MaxPressCount; ++i) {
        text += "机" + std::to_string(i) + "\t900\t640\t35\t2\t100\n";
    }
    EXPECT_EQ(ReadPressFile(text).Presses.size(), MaxPressCount);
    text += "多一台\t900\t640\t35\t2\t100\n";
    EXPECT_EQ(ReadPressFile(text).Error, "文件中的印刷机多于 1,000 台，未读取。");
}
