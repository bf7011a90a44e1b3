#include "book_plan.h"
#include "book_text.h"

#include "spine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace tolvane;

namespace {

Press examplePress() {
    Press press;
    press.Name = "四色机";
    press.Length = 1200;
    press.Width = 900;
    press.ThousandPrice = WholeDecimal(40);
    press.MinimumThousands = 2;
    press.PlatePrice = WholeDecimal(80);
    press.ColourUnits = 4;
    return press;
}

BookTexts bookTexts() {
    BookTexts t;
    t.TrimWidth = "185";
    t.TrimHeight = "260";
    t.Quantity = "5000";
    t.Pages = "40";
    t.Bind = Binding::SaddleStitch;
    t.Text = {"铜版纸", "157", "6000", PaperPriceUnit::Tonne};
    t.Cover = {"铜版纸", "200", "500", PaperPriceUnit::Ream};
    t.TextFront = 4;
    t.TextBack = 4;
    t.Bleed = "3";
    t.Spoilage = "0";
    t.MakeReady = "100";
    return t;
}

BookJob read(const BookTexts& texts) {
    BookReading reading = ReadBook(texts);
    EXPECT_TRUE(reading.Errors.empty()) << reading.Errors.front().Message;
    BookJob job = reading.Job.value_or(BookJob{});
    job.GripperLength = 10;
    job.GripperWidth = 10;
    job.Presses = {examplePress()};
    return job;
}

PressSheet sheetOf(std::int32_t parts) {
    for (const PressSheet& sheet : BookSheets()) {
        if (sheet.Kind == "正度" && sheet.Parts == parts) {
            return sheet;
        }
    }
    return {};
}

std::string exact(const Fraction& value) {
    return value.roundedUp(6).value_or("overflow");
}

} // namespace

TEST(BookReading, NamesEveryUnreadableFieldInOrder) {
    BookTexts t = bookTexts();
    t.TrimWidth = "0";
    t.Pages = "二十";
    t.Text.Price = "";
    t.Cover.Grammage = "-5";
    t.Folding = "1.23456";
    const BookReading reading = ReadBook(t);
    EXPECT_FALSE(reading.Job);
    std::vector<std::string> messages;
    for (const BookFieldError& error : reading.Errors) {
        messages.push_back(error.Message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "成品宽须为 1 到 2,000 之间的整数（毫米）",
                            "页码须为 1 到 10,000 之间的整数（面）",
                            "内文纸价须为数字，最多两位小数",
                            "封面克重不能为负",
                            "折页单价须为数字，最多四位小数",
                        }));
}

TEST(BookReading, MillsOnlyPerfectBoundBooksThreeMillimetresByDefault) {
    BookTexts t = bookTexts();
    t.Bind = Binding::PerfectBound;
    EXPECT_EQ(ReadBook(t).Job->Milling, DefaultMilling);
    t.Milling = "２";
    EXPECT_EQ(ReadBook(t).Job->Milling, 2);
    t.Bind = Binding::SewnBound;
    EXPECT_EQ(ReadBook(t).Job->Milling, 0);
}

// The plan against a plain enumeration: the fewest 帖 of 4 to the full size
// that make the folded pages, found by trying every count of each size.
TEST(BookSections, FoldsEveryPageCountIntoTheFewestSections) {
    for (const std::int32_t cells : {2, 4, 8, 16, 32, 64}) {
        const std::int32_t full = 2 * std::min(cells, 16);
        for (std::int64_t pages = 1; pages <= 300; ++pages) {
            const SectionPlan plan = PlanSections(pages, cells);
            const std::int64_t folded = (pages + 3) / 4 * 4;
            ASSERT_EQ(plan.FoldedPages, folded) << pages;
            EXPECT_EQ(plan.Blanks, folded - pages);
            // Fewest 帖 by enumeration over the sizes 4, 8, ..., full.
            std::vector<std::int64_t> fewest(folded + 1, std::numeric_limits<std::int64_t>::max());
            fewest[0] = 0;
            for (std::int64_t n = 4; n <= folded; n += 4) {
                for (std::int32_t size = 4; size <= full; size *= 2) {
                    if (size <= n && fewest[n - size] != std::numeric_limits<std::int64_t>::max()) {
                        fewest[n] = std::min(fewest[n], fewest[n - size] + 1);
                    }
                }
            }
            EXPECT_EQ(plan.Sections(), fewest[folded]) << pages << " pages, " << cells;
            std::int64_t laid = 0;
            for (const SectionRun& run : plan.Runs) {
                laid += run.Pages * run.Count;
                EXPECT_LE(run.Pages, full);
                EXPECT_EQ(run.WorkAndTurn, run.Pages <= cells);
                EXPECT_EQ(run.PerSheet * run.Pages, 2 * cells);
            }
            EXPECT_EQ(laid, folded) << pages << " pages, " << cells;
        }
    }
    EXPECT_TRUE(PlanSections(64, 1).Runs.empty());
}

TEST(BookSections, FindsTheFoldableGridEitherWayRound) {
    struct Case {
        std::int32_t length, width;
        PageCell cell;
        std::int32_t cells;
    };
    const Case cases[] = {
        {777, 536, {191, 266}, 8},   // 正度 16开 on 对开: 4 by 2
        {777, 536, {130, 184}, 16},  // 正度 32开, no bleed: 4 by 4
        {1082, 777, {130, 184}, 32}, // on 全开: 8 by 4, two 帖 of 32
        {536, 383, {191, 266}, 4},   // 四开 holds 2 by 2: an 8-page 帖
        {383, 263, {191, 266}, 0},   // 八开 holds one, which does not fold
        {777, 536, {195, 266}, 4},   // a millimetre too wide for four across
    };
    for (const Case& c : cases) {
        const std::int32_t cells = FoldableCells(c.length, c.width, c.cell);
        EXPECT_EQ(cells < 2 ? 0 : cells, c.cells) << c.length << "x" << c.width;
    }
}

// 32开, 320 面, 10,000 册: 10 印张 and 100 令 on every sheet that takes 32
// pages a side of its parent.
TEST(BookEstimate, ThirtyTwoMoTradeExample) {
    BookTexts t = bookTexts();
    t.TrimWidth = "130";
    t.TrimHeight = "184";
    t.Pages = "320";
    t.Quantity = "10,000";
    t.Bleed = "0";
    t.MakeReady = "0";
    t.Bind = Binding::SewnBound;
    t.TextFront = 1;
    t.TextBack = 1;
    const BookEstimate estimate = EstimateBook(read(t), BookSheets());
    int thirtyTwo = 0;
    for (const BookPlan& plan : estimate.Plans) {
        if (plan.Imposition != 32) {
            continue;
        }
        ++thirtyTwo;
        EXPECT_EQ(exact(plan.Sheets), "10") << SheetName(plan.Sheet);
        EXPECT_EQ(exact(plan.Reams), "100") << SheetName(plan.Sheet);
        EXPECT_EQ(plan.Sections.Blanks, 0);
    }
    EXPECT_EQ(thirtyTwo, 8); // 全开 to 八开 of both families
    const BookPlan& half =
        *std::find_if(estimate.Plans.begin(), estimate.Plans.end(), [](const BookPlan& p) {
            return p.Sheet.Kind == "正度" && p.Sheet.Parts == 2;
        });
    EXPECT_EQ(SectionPlanText(half.Sections), "10×32面 正反版");
    EXPECT_EQ(half.Plates, 20);
}

TEST(BookEstimate, SectionPlansOfTradeBooks) {
    struct Case {
        Binding bind;
        const char* pages;
        const char* plan;
        std::int64_t blanks;
        const char* sheets; // 印张
        const char* reams;
    };
    const Case cases[] = {
        // 16开 brochure of 40 pages, stitched: two 16-page 帖 and a half.
        {Binding::SaddleStitch, "40", "2×16面 正反版 + 8面 自翻 2拼", 0, "2.5", "12.8"},
        // 250 pages glued: the last 10 fold as 8 + 4 with two blanks.
        {Binding::PerfectBound, "250", "15×16面 正反版 + 8面 自翻 2拼 + 4面 自翻 4拼", 2, "15.75",
         "80.45"},
    };
    for (const Case& c : cases) {
        BookTexts t = bookTexts();
        t.Bind = c.bind;
        t.Pages = c.pages;
        const BookEstimate estimate = EstimateBook(read(t), {sheetOf(2)});
        ASSERT_EQ(estimate.Plans.size(), 1u);
        const BookPlan& plan = estimate.Plans.front();
        EXPECT_EQ(plan.Imposition, 16) << c.pages;
        EXPECT_EQ(SectionPlanText(plan.Sections), c.plan);
        EXPECT_EQ(plan.Sections.Blanks, c.blanks);
        EXPECT_EQ(exact(plan.Sheets), c.sheets);
        EXPECT_EQ(exact(plan.Reams), c.reams);
    }
}

TEST(BookCover, SpreadFromPageThreesSpine) {
    struct Case {
        const char* pages;
        const char* grammage;
        const char* spine;  // page 3's caption figure
        const char* spread; // 2 × 130 + spine + 2 × 3
        std::int64_t onFullSheet;
    };
    const Case cases[] = {
        {"64", "80", "3.46", "269.46", 16},
        // A thick spine: 284 no longer goes four times into 1082.
        // Page 3 rounds 17.28 up to 17.29 in its own arithmetic, and the
        // cover follows it.
        {"320", "80", "17.29", "283.29", 14},
    };
    for (const Case& c : cases) {
        BookTexts t = bookTexts();
        t.TrimWidth = "130";
        t.TrimHeight = "184";
        t.Pages = c.pages;
        t.Text.Grammage = c.grammage;
        t.Bind = Binding::SewnBound;
        const BookEstimate estimate = EstimateBook(read(t), {sheetOf(1)});
        const BookCover& cover = estimate.Common.Cover;
        EXPECT_EQ(SpineCaption(c.grammage, c.pages), "厚度：" + std::string(c.spine) + "  MM");
        EXPECT_EQ(DecimalText(cover.Spine), c.spine);
        EXPECT_EQ(DecimalText(cover.SpreadWidth), c.spread);
        EXPECT_EQ(cover.SpreadHeight, 190);
        EXPECT_EQ(estimate.CoverRows.front().PerSheet, c.onFullSheet) << c.pages;
    }
}

// 自封面: the 40-page brochure's cover is four more pages of the text, on its
// paper and in its colours; no cover sheet, and the cover paper is not read.
TEST(BookCover, SelfCoverIsPrintedWithTheText) {
    BookTexts t = bookTexts();
    t.SelfCover = true;
    t.Cover.Price = "";
    const BookJob job = read(t);
    EXPECT_TRUE(job.SelfCover);
    const BookEstimate estimate = EstimateBook(job, {sheetOf(2)});
    EXPECT_TRUE(estimate.CoverRows.empty());
    EXPECT_FALSE(estimate.Common.CoverSheet);
    const BookPlan& plan = estimate.Plans.front();
    EXPECT_EQ(SectionPlanText(plan.Sections), "2×16面 正反版 + 8面 自翻 2拼 + 4面 自翻 4拼");
    EXPECT_EQ(plan.Sections.Blanks, 0);
    EXPECT_EQ(exact(plan.Sheets), "2.75"); // 44 ÷ 16
    ASSERT_TRUE(plan.Total);
    // The total is the text's and the finishing's alone.
    Fraction sum = plan.TextPaper;
    for (const Fraction* term : {&plan.Printing, &plan.PlateCost, &plan.Folding, &plan.Gathering,
                                 &plan.Binding, &estimate.Common.Lamination}) {
        sum.plus(*term).reduce();
    }
    EXPECT_EQ(exact(*plan.Total), exact(sum));
    EXPECT_EQ(BookPlanCells(job, estimate, plan)[8], "自封面");
    EXPECT_EQ(BookDescription(job), "16开 (185×260)，内文 40 面 157 克铜版纸 4/4 色，自封面，骑马订");
    // Only a stitched book nests its cover.
    t.Bind = Binding::PerfectBound;
    EXPECT_FALSE(ReadBook(t).Job);
    t.Cover.Price = "500";
    EXPECT_FALSE(ReadBook(t).Job->SelfCover);
}

TEST(BookCover, WarnsWhenAStitchedBookIsTooThick) {
    BookTexts t = bookTexts();
    EXPECT_FALSE(CoverOf(read(t), 40).TooThickToStitch);
    EXPECT_TRUE(CoverOf(read(t), 100).TooThickToStitch); // past 96 pages
    EXPECT_TRUE(CoverOf(read(t), 80).TooThickToStitch);  // 80 × 0.0675 × 1.57 = 8.48 mm
    t.Bind = Binding::PerfectBound;
    EXPECT_FALSE(CoverOf(read(t), 100).TooThickToStitch);
}

// A 16开 brochure of 40 pages, 5,000 copies, worked by hand on 正度 对开.
TEST(BookEstimate, MoneyWorkedByHand) {
    BookTexts t = bookTexts();
    t.Folding = "20";
    t.Gathering = "10";
    t.BindingPerBook = "0.05";
    t.Lamination = "0.6";
    const BookEstimate estimate = EstimateBook(read(t), {sheetOf(2)});
    const BookPlan& plan = estimate.Plans.front();
    // Two 16-page 帖: 5,000 + 100 sheets each, 8 colours × 6 thousands × 40;
    // the 8-page 帖 two up: 2,500 + 100, 4 + 4 colours × 3 × 40.
    EXPECT_EQ(plan.PressSheets, 12800);
    EXPECT_EQ(exact(plan.Printing), "4800");
    EXPECT_EQ(plan.Plates, 20);
    EXPECT_EQ(exact(plan.PlateCost), "1600");
    // 6,400 parent sheets × 1092 × 787 mm² × 157 g/m² × 6,000 元/t.
    EXPECT_EQ(exact(plan.TextPaper), "5181.174836");
    EXPECT_EQ(MoneyText(plan.TextPaper), "5181.18");
    EXPECT_EQ(exact(plan.Folding), "300");   // 3 帖 × 5 × 20
    EXPECT_EQ(exact(plan.Gathering), "150"); // 3 帖 × 5 × 10
    EXPECT_EQ(exact(plan.Binding), "250");   // 5,000 × 0.05
    EXPECT_EQ(BookPlanDetail(read(t), plan),
              (std::vector<std::string>{
                  "16面 正反版 ×2：每帖上机纸 5100 张，每面印 5100 次，印版 4+4 块，用纸 5.1 令",
                  "8面 自翻：每帖上机纸 2600 张（一张出 2 帖），每面印 2600 次，印版 4 "
                  "块（正反共用），用纸 2.6 令",
              }));
    // The cover, 380.24 × 266 laid as 381: four on 对开; 1,250 + 100 sheets,
    // 4 colours × 2 thousands (起印) × 40, 4 plates, 675 parents at 500 元/令.
    const CoverRow& cover = *estimate.Common.CoverSheet;
    EXPECT_EQ(cover.PerSheet, 4);
    EXPECT_EQ(cover.PressSheets, 1350);
    EXPECT_EQ(exact(cover.Printing), "320");
    EXPECT_EQ(exact(cover.Plates), "320");
    EXPECT_EQ(exact(cover.Paper), "675");
    // 覆膜: 374.24 × 260 mm² × 5,000 × 0.6 元/m².
    EXPECT_EQ(exact(estimate.Common.Lamination), "291.9072");
    ASSERT_TRUE(plan.Total);
    EXPECT_EQ(MoneyText(*plan.Total), "13888.09");
    Fraction perBook = *plan.Total;
    EXPECT_EQ(perBook.dividedBy(5000).roundedUpFixed(4), "2.7777");
}

// A book the code was not written from, worked by hand: 大度 32开 (140×203),
// 198 面 锁线胶订, 3,000 册, bleed 3, 3 % and 100, on 大度 全开, 70 g text at
// 6,000 元/t. The 146 × 209 page cell lies 8 by 4 on 1194 × 889: a 32-page
// 帖 fits one side, so it is printed 自翻 and the sheet cut in two (one plate
// where 正反版 two up would take two). 198 面 fold as 200: six 32-page 帖 and
// an 8-page one, 自翻 eight up.
TEST(BookEstimate, AnotherBookWorkedByHand) {
    BookTexts t = bookTexts();
    t.TrimWidth = "140";
    t.TrimHeight = "203";
    t.Pages = "198";
    t.Quantity = "3000";
    t.Bind = Binding::SewnBound;
    t.Text = {"双胶纸", "70", "6000", PaperPriceUnit::Tonne};
    t.TextFront = 1;
    t.TextBack = 1;
    t.Spoilage = "3";
    PressSheet full;
    for (const PressSheet& sheet : BookSheets()) {
        if (sheet.Kind == "大度" && sheet.Parts == 1) {
            full = sheet;
        }
    }
    BookJob job = read(t);
    job.GripperLength = 0;
    job.GripperWidth = 0;
    const BookEstimate estimate = EstimateBook(job, {full});
    const BookPlan& plan = estimate.Plans.front();
    EXPECT_EQ(plan.Imposition, 32);
    EXPECT_EQ(SectionPlanText(plan.Sections), "6×32面 自翻 2拼 + 8面 自翻 8拼");
    EXPECT_EQ(plan.Sections.Blanks, 2);
    EXPECT_EQ(exact(plan.Sheets), "6.25"); // 200 ÷ 32
    ASSERT_EQ(plan.Sections.Runs.size(), 2u);
    // 1,500 × 1.03 + 100, and 375 × 1.03 = 386.25, up to 387, + 100.
    EXPECT_EQ(plan.Sections.Runs[0].PressSheets, 1645);
    EXPECT_EQ(plan.Sections.Runs[1].PressSheets, 487);
    EXPECT_EQ(plan.PressSheets, 6 * 1645 + 487);
    EXPECT_EQ(exact(plan.Reams), "20.714"); // 10,357 ÷ 500
    EXPECT_EQ(plan.Plates, 7);              // one a 帖, each turned
    // 10,357 × 1.194 × 0.889 m² × 70 g × 6,000 元/t = 4,617.31341204 元.
    EXPECT_EQ(exact(plan.TextPaper), "4617.313413");
    EXPECT_EQ(MoneyText(plan.TextPaper), "4617.32");
}

TEST(BookEstimate, RanksByTotalAndPutsWhatCannotBePrintedLast) {
    BookTexts t = bookTexts();
    BookJob job = read(t);
    Press small = examplePress();
    small.Name = "四开机";
    small.Length = 600;
    small.Width = 450;
    job.Presses = {small};
    const BookEstimate estimate = EstimateBook(job, BookSheets());
    bool printable = true;
    std::optional<Fraction> last;
    for (const BookPlan& plan : estimate.Plans) {
        if (!plan.Total) {
            printable = false;
            continue;
        }
        EXPECT_TRUE(printable) << SheetName(plan.Sheet) << " ranks after one without a total";
        EXPECT_TRUE(Takes(small, plan.Sheet.Length, plan.Sheet.Width));
        if (last) {
            EXPECT_LE(last->compare(*plan.Total).value_or(0), 0);
        }
        last = plan.Total;
    }
    EXPECT_TRUE(last.has_value());
    EXPECT_FALSE(printable);
}

TEST(BookText, DescribesTheBookAsAnEstimatorWritesIt) {
    BookTexts t = bookTexts();
    t.Pages = "256";
    t.Bind = Binding::PerfectBound;
    t.Text = {"双胶纸", "80", "6000", PaperPriceUnit::Tonne};
    t.Cover = {"铜版纸", "250", "6500", PaperPriceUnit::Tonne};
    t.TextFront = 1;
    t.TextBack = 1;
    t.LaminationName = "覆哑膜";
    EXPECT_EQ(
        BookDescription(read(t)),
        "16开 (185×260)，内文 256 面 80 克双胶纸 1/1 色，封面 250 克铜版纸 4/0 色 覆哑膜，胶订");
    t.TrimWidth = "150";
    t.LaminationName.clear();
    t.Bind = Binding::SaddleStitch;
    EXPECT_EQ(BookDescription(read(t)),
              "150×260，内文 256 面 80 克双胶纸 1/1 色，封面 250 克铜版纸 4/0 色，骑马订");
}

TEST(BookText, PlanCellsSayWhyASheetHasNoFigures) {
    BookTexts t = bookTexts();
    BookJob job = read(t);
    const BookEstimate estimate = EstimateBook(job, BookSheets());
    const BookPlan& last = estimate.Plans.back(); // 八开 holds one 16开 page a side
    const std::vector<std::string> cells = BookPlanCells(job, estimate, last);
    ASSERT_EQ(cells.size(), BookPlanHeader().size());
    EXPECT_EQ(cells[2], "折不成帖");
    EXPECT_EQ(cells.back(), "—");
    job.Presses.front().Length = 600; // a 四开 press: the 对开 plans have none
    job.Presses.front().Width = 450;
    const BookEstimate small = EstimateBook(job, {sheetOf(2)});
    EXPECT_EQ(BookPlanCells(job, small, small.Plans.front())[6], "无合适机器");
}

// The quote's lines are the window's figures at each 印数, and name a sheet
// that would cost less.
TEST(BookText, QuoteLinesFollowTheEstimateAtEachQuantity) {
    BookTexts t = bookTexts();
    t.Folding = "20";
    t.Gathering = "10";
    t.BindingPerBook = "0.05";
    t.Lamination = "0.6";
    const BookJob job = read(t);
    const std::vector<std::vector<std::string>> lines =
        BookQuoteLines(job, sheetOf(2), {5000, 20000});
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), BookQuoteHeader().size());
        EXPECT_EQ(line[1], "2.5");
        EXPECT_EQ(line[10], "正度 对开 787×546");
    }
    BookJob at = job;
    at.Quantity = 20000;
    const BookEstimate estimate = EstimateBook(at, BookSheets());
    const auto own =
        std::find_if(estimate.Plans.begin(), estimate.Plans.end(), [](const BookPlan& p) {
            return p.Sheet.Kind == "正度" && p.Sheet.Parts == 2;
        });
    const std::vector<std::string> cells = BookPlanCells(at, estimate, *own);
    EXPECT_EQ(lines[1][0], "20000");
    EXPECT_EQ(lines[1][2], cells[5]);  // 令数
    EXPECT_EQ(lines[1][8], cells[12]); // 合计
    EXPECT_EQ(lines[1][9], cells[13]); // 每本
    EXPECT_EQ(lines[1][4], MoneyText(*estimate.Common.CoverSheet->Total));
    EXPECT_EQ(cells[8], lines[1][4]); // 封面, so the row's columns add up to 合计
    // Where another sheet is cheaper it is named with the difference of the
    // totals as shown.
    const BookPlan& best = estimate.Plans.front();
    if (best.Total->compare(*own->Total).value_or(0) < 0) {
        EXPECT_EQ(lines[1][12].rfind(SheetName(best.Sheet) + "，少 ", 0), 0u) << lines[1][12];
    } else {
        EXPECT_EQ(lines[1][12], "");
    }
}

// The largest book the window reads stays within the exact range.
TEST(BookEstimate, LargestBookKeepsExactTotals) {
    BookTexts t = bookTexts();
    t.Pages = "10000";
    t.Quantity = "100,000,000";
    t.Spoilage = "99.99";
    t.Folding = "999999.9999";
    t.Lamination = "999999.9999";
    t.Bind = Binding::PerfectBound;
    t.Text.Grammage = "80";
    const BookEstimate estimate = EstimateBook(read(t), BookSheets());
    // 10000 × 0.0675 × 0.8: a 916 mm spread, which only 全开 takes.
    EXPECT_EQ(DecimalText(estimate.Common.Cover.Spine), "540");
    EXPECT_EQ(estimate.Common.CoverSheet->Sheet.Parts, 1);
    ASSERT_TRUE(estimate.Plans.front().Total);
    for (const BookPlan& plan : estimate.Plans) {
        if (plan.Total) {
            EXPECT_NE(MoneyText(*plan.Total), "超出范围") << SheetName(plan.Sheet);
        }
    }
}
