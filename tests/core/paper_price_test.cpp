#include "numeric.h"
#include "paper_price.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tolvane;

namespace {

using Written = std::vector<std::pair<PaperLabel, std::string>>;

// Runs one calculation and records every caption handed over, in order.
struct Outcome {
    Written written;
    std::string error; // message of the exception that ended the run, if any

    std::map<PaperLabel, std::string> finalCaptions() const {
        std::map<PaperLabel, std::string> m;
        for (const auto& [label, caption] : written)
            m[label] = caption;
        return m;
    }
};

Outcome run(const PaperPriceInputs& in) {
    Outcome r;
    try {
        CalculatePaperPrice(in, [&r](PaperLabel label, const std::string& caption) {
            r.written.emplace_back(label, caption);
        });
    } catch (const Exception& e) {
        r.error = e.what();
    }
    return r;
}

PaperPriceInputs tonne(const std::string& price, std::int32_t length = 1194,
                       std::int32_t width = 889, const std::string& grammage = "157") {
    return {length, width, grammage, price, ""};
}

PaperPriceInputs ream(const std::string& price, std::int32_t length = 1194,
                      std::int32_t width = 889, const std::string& grammage = "157") {
    return {length, width, grammage, "", price};
}

class PaperPriceTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator('.'); }
};

} // namespace

TEST_F(PaperPriceTest, TonnePriceWorkedExample) {
    const Outcome r = run(tonne("6000"));
    ASSERT_EQ(r.error, "");
    const Written expected = {
        {PaperLabel::Label14, "令重：83.33  千克/令"},
        {PaperLabel::Label15, "令数：12.01  令／吨"},
        {PaperLabel::Label17, "令价：499.9505  元/令"},
        {PaperLabel::Label18, "张价：1  元/张"},
        {PaperLabel::Label19, "平方价：0.942  元/平方米"},
        {PaperLabel::Label16, "吨价：6000  元／吨"},
    };
    EXPECT_EQ(r.written, expected);
}

TEST_F(PaperPriceTest, ReamPriceWorkedExample) {
    const Outcome r = run(ream("500"));
    ASSERT_EQ(r.error, "");
    const Written expected = {
        {PaperLabel::Label14, "令重：83.33  千克/令"},
        {PaperLabel::Label15, "令数：12.01  令／吨"},
        {PaperLabel::Label17, "令价：500  元/令"},
        {PaperLabel::Label18, "张价：1  元/张"},
        {PaperLabel::Label19, "平方价：0.9421  元/平方米"},
        {PaperLabel::Label16, "吨价：6000.6  元／吨"},
    };
    EXPECT_EQ(r.written, expected);
}

TEST_F(PaperPriceTest, FiguresTable) {
    struct Case {
        const char* name;
        PaperPriceInputs in;
        PaperLabel label;
        const char* caption;
    };
    const Case cases[] = {
        {"typed prices are echoed as typed", tonne(" 6e3 "), PaperLabel::Label16,
         "吨价： 6e3   元／吨"},
        {"tonne price 0", tonne("0"), PaperLabel::Label17, "令价：0  元/令"},
        {"ream price 0", ream("0"), PaperLabel::Label16, "吨价：0  元／吨"},
        {"negative tonne price per ream", tonne("-6000"), PaperLabel::Label17,
         "令价：-499.9504  元/令"},
        {"negative tonne price per sheet", tonne("-6000"), PaperLabel::Label18,
         "张价：-0.9999  元/张"},
        {"negative tonne price per square metre", tonne("-6000"), PaperLabel::Label19,
         "平方价：-0.942  元/平方米"},
        {"1x1 mm ream weight", tonne("6000", 1, 1), PaperLabel::Label14, "令重：0.01  千克/令"},
        {"1x1 mm reams per tonne", tonne("6000", 1, 1), PaperLabel::Label15,
         "令数：12738853.51  令／吨"},
        {"1x1 mm per ream", tonne("6000", 1, 1), PaperLabel::Label17, "令价：0.0005  元/令"},
        {"1x1 mm per sheet", tonne("6000", 1, 1), PaperLabel::Label18, "张价：0.0001  元/张"},
        {"1x1 mm per square metre", tonne("6000", 1, 1), PaperLabel::Label19,
         "平方价：0.942  元/平方米"},
        {"ream 550 gives exactly 1.1 a sheet", ream("550"), PaperLabel::Label18,
         "张价：1.1001  元/张"},
        {"ream 440 gives exactly 0.88 a sheet", ream("440"), PaperLabel::Label18,
         "张价：0.88  元/张"},
        {"grammage 200 at 5500 a tonne", tonne("5500", 1194, 889, "200"), PaperLabel::Label19,
         "平方价：1.1001  元/平方米"},
        {"ream price 5", ream("5"), PaperLabel::Label16, "吨价：60.01  元／吨"},
        // Both sides go to metres before the area: the product first moves
        // the last digit.
        {"1175x2829 mm at 315 g, tonne 12340", tonne("12340", 1175, 2829, "315"),
         PaperLabel::Label19, "平方价：3.8872  元/平方米"},
        {"1062x1201 mm at 317 g, tonne 5600", tonne("5600", 1062, 1201, "317"), PaperLabel::Label19,
         "平方价：1.7752  元/平方米"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.in);
        EXPECT_EQ(r.error, "") << c.name;
        EXPECT_EQ(r.finalCaptions()[c.label], c.caption) << c.name;
    }
}

TEST_F(PaperPriceTest, BothPricesGivenLetTheReamPriceWin) {
    const Outcome r = run({1194, 889, "157", "6000", "500"});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.written.size(), 10u);
    auto captions = r.finalCaptions();
    EXPECT_EQ(captions[PaperLabel::Label16], "吨价：6000.6  元／吨");
    EXPECT_EQ(captions[PaperLabel::Label17], "令价：500  元/令");
}

TEST_F(PaperPriceTest, FailuresLeaveExactlyTheCaptionsWrittenBeforeThem) {
    struct Case {
        const char* name;
        PaperPriceInputs in;
        std::vector<PaperLabel> written;
        const char* error;
    };
    using L = PaperLabel;
    const Case cases[] = {
        {"length not above 0", {0, 889, "157", "6000", ""}, {}, ""},
        {"width not above 0", {1194, -1, "157", "6000", ""}, {}, ""},
        {"grammage empty",
         {1194, 889, "", "6000", ""},
         {},
         "'' is not a valid floating point value"},
        {"grammage letters",
         {1194, 889, "abc", "6000", ""},
         {},
         "'abc' is not a valid floating point value"},
        {"grammage 0", {1194, 889, "0", "6000", ""}, {}, ""},
        {"grammage negative", {1194, 889, "-157", "6000", ""}, {}, ""},
        {"both prices empty", {1194, 889, "157", "", ""}, {}, ""},
        {"tonne price letters",
         {1194, 889, "157", "x", ""},
         {L::Label14, L::Label15},
         "'x' is not a valid floating point value"},
        {"ream price letters",
         {1194, 889, "157", "", "5y"},
         {L::Label14, L::Label15, L::Label17},
         "'5y' is not a valid floating point value"},
        {"ream weight beyond double",
         {1194, 889, "1e400", "6000", ""},
         {},
         "Floating point overflow"},
        {"tonne price beyond double",
         {1194, 889, "157", "1e400", ""},
         {L::Label14, L::Label15},
         "Floating point overflow"},
        {"reams per tonne beyond double",
         {1194, 889, "1e-400", "6000", ""},
         {L::Label14},
         "Floating point overflow"},
        {"grammage so small the ream weighs nothing",
         {1, 1, "1e-4948", "6000", ""},
         {L::Label14},
         "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.in);
        EXPECT_EQ(r.error, c.error) << c.name;
        std::vector<PaperLabel> labels;
        for (const auto& w : r.written)
            labels.push_back(w.first);
        EXPECT_EQ(labels, c.written) << c.name;
    }
    // The unreadable ream price is echoed before it is read.
    EXPECT_EQ(run({1194, 889, "157", "", "5y"}).written.back().second, "令价：5y  元/令");
}
