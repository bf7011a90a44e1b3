#include "numeric.h"
#include "spine.h"

#include <gtest/gtest.h>

#include <string>

using namespace tolvane;

namespace {

class SpineTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
};

std::string errorOf(const std::string& grammage, const std::string& pages) {
    try {
        SpineCaption(grammage, pages);
    } catch (const Exception& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST_F(SpineTest, ThicknessTable) {
    struct Case {
        const char* grammage;
        const char* pages;
        const char* figure;
    };
    const Case cases[] = {
        {"157", "100", "10.6"},
        {"157", "1", "0.11"},
        {"157", "2", "0.22"},
        {"157", "10", "1.06"},
        {"157", "1000", "105.98"},
        {"157", "0", "0"},
        {"0", "100", "0"},
        {"157", "-100", "-10.59"},
        {"157", "100.5", "10.66"},
        {"80", "100", "5.41"},
        {"157", "400", "42.4"},
        // Holds only with 0.135 in extended precision; the double would give 1.9.
        {"40", "70", "1.89"},
        {" 157 ", " 1e2", "10.6"},
    };
    for (const Case& c : cases) {
        const auto caption = SpineCaption(c.grammage, c.pages);
        ASSERT_TRUE(caption.has_value()) << c.grammage << " / " << c.pages;
        EXPECT_EQ(*caption, "厚度：" + std::string(c.figure) + "  MM")
            << c.grammage << " / " << c.pages;
    }
}

TEST_F(SpineTest, CommaSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(SpineCaption("157", "100,5"), "厚度：10,66  MM");
    SetDecimalSeparator('.');
}

TEST_F(SpineTest, EmptyFieldsChangeNothingAndUnreadableOnesReport) {
    EXPECT_EQ(SpineCaption("", "100"), std::nullopt);
    EXPECT_EQ(SpineCaption("157", ""), std::nullopt);
    EXPECT_EQ(SpineCaption("", "abc"), std::nullopt);
    // A text of spaces is filled, and unreadable.
    EXPECT_EQ(errorOf("157", " "), "' ' is not a valid floating point value");
    EXPECT_EQ(errorOf("157", "abc"), "'abc' is not a valid floating point value");
    EXPECT_EQ(errorOf("g", "100"), "'g' is not a valid floating point value");
    // The page count is converted first.
    EXPECT_EQ(errorOf("g", "p"), "'p' is not a valid floating point value");
    EXPECT_EQ(errorOf("1e400", "100"), "Floating point overflow");
    EXPECT_EQ(errorOf("1e4000", "1e4000"), "Floating point overflow");
}
