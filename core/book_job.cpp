#include "book_job.h"

#include "sheet_comparison.h"

namespace tolvane {

namespace {

constexpr std::int64_t MaxBookQuantity = 100'000'000;
constexpr std::int32_t MaxMakeReadySheets = 100'000;
constexpr std::int64_t MaxPaperPrice = 1'000'000; // 元 per tonne or per 令
constexpr std::int64_t MaxRate = 1'000'000;       // 元 per unit of a finishing line

struct Reader {
    BookReading& Reading;

    void fail(BookField field, const std::string& rule) {
        Reading.Errors.push_back(BookFieldError{field, BookFieldName(field) + rule});
    }

    std::int64_t whole(BookField field, const std::string& text, std::int64_t min, std::int64_t max,
                       const std::string& rule) {
        if (const auto value = ReadWholeNumber(text, min, max)) {
            return *value;
        }
        fail(field, rule);
        return min;
    }

    // A margin in whole millimetres; empty reads as `empty`.
    std::int32_t margin(BookField field, const std::string& text, std::int32_t empty) {
        if (text.find_first_not_of(' ') == std::string::npos) {
            return empty;
        }
        return static_cast<std::int32_t>(
            whole(field, text, 0, MaxBookMargin, "须为 0 到 200 之间的整数（毫米）"));
    }

    // A non-negative decimal of at most `places` places up to `max`; empty
    // reads as 0 unless it is required.
    Decimal amount(BookField field, const std::string& text, std::int32_t places, std::int64_t max,
                   bool required) {
        const std::string t = NormalisedNumberText(text);
        if (!required && t.find_first_not_of(' ') == std::string::npos) {
            return Decimal{};
        }
        const auto value = ReadDecimal(t, places);
        if (!value) {
            fail(field, "须为数字，最多" + std::string(places == 2 ? "两" : "四") + "位小数");
        } else if (value->Units < 0) {
            fail(field, "不能为负");
        } else if (CompareDecimals(*value, WholeDecimal(max)) > 0) {
            fail(field, "不超过 " + std::to_string(max) + "");
        } else {
            return *value;
        }
        return Decimal{};
    }

    BookPaper paper(const BookPaperTexts& texts, BookField grammageField, BookField priceField) {
        BookPaper paper;
        paper.Name = texts.Name;
        paper.Unit = texts.Unit;
        const std::size_t before = Reading.Errors.size();
        paper.Grammage = amount(grammageField, texts.Grammage, MaxPricePlaces, MaxGrammage, true);
        if (Reading.Errors.size() == before && paper.Grammage.Units == 0) {
            fail(grammageField, "须大于 0");
        }
        paper.Price = amount(priceField, texts.Price, MaxPricePlaces, MaxPaperPrice, true);
        return paper;
    }
};

} // namespace

std::string BindingName(Binding binding) {
    switch (binding) {
    case Binding::SaddleStitch:
        return "骑马订";
    case Binding::SewnBound:
        return "锁线胶订";
    case Binding::PerfectBound:
        break;
    }
    return "胶订";
}

const std::vector<TrimPick>& TrimPicks() {
    static const std::vector<TrimPick> picks{
        {"正度 16开", 185, 260}, {"大度 16开", 210, 285}, {"正度 32开", 130, 184},
        {"大度 32开", 140, 203}, {"A4", 210, 297},        {"A5", 148, 210},
    };
    return picks;
}

std::string BookFieldName(BookField field) {
    switch (field) {
    case BookField::TrimWidth:
        return "成品宽";
    case BookField::TrimHeight:
        return "成品高";
    case BookField::Quantity:
        return "印数";
    case BookField::Pages:
        return "页码";
    case BookField::TextGrammage:
        return "内文克重";
    case BookField::TextPrice:
        return "内文纸价";
    case BookField::CoverGrammage:
        return "封面克重";
    case BookField::CoverPrice:
        return "封面纸价";
    case BookField::Bleed:
        return "出血";
    case BookField::Flap:
        return "勒口";
    case BookField::Milling:
        return "铣背";
    case BookField::Spoilage:
        return "加放率";
    case BookField::MakeReady:
        return "校版张数";
    case BookField::Folding:
        return "折页单价";
    case BookField::Gathering:
        return "配页单价";
    case BookField::BindingPerBook:
        return "装订每本";
    case BookField::BindingPerSection:
        return "装订每帖";
    case BookField::Lamination:
        return "覆膜单价";
    }
    return {};
}

std::int64_t PrintedPages(const BookJob& job) {
    return job.Pages + (job.SelfCover ? 4 : 0);
}

BookReading ReadBook(const BookTexts& texts) {
    BookReading reading;
    Reader r{reading};
    BookJob job;
    const std::string sideRule = "须为 1 到 2,000 之间的整数（毫米）";
    job.TrimWidth = static_cast<std::int32_t>(
        r.whole(BookField::TrimWidth, texts.TrimWidth, 1, MaxTrimSide, sideRule));
    job.TrimHeight = static_cast<std::int32_t>(
        r.whole(BookField::TrimHeight, texts.TrimHeight, 1, MaxTrimSide, sideRule));
    job.Quantity = r.whole(BookField::Quantity, texts.Quantity, 1, MaxBookQuantity,
                           "须为 1 到 100,000,000 之间的整数");
    job.Pages = r.whole(BookField::Pages, texts.Pages, 1, MaxBookPages,
                        "须为 1 到 10,000 之间的整数（面）");
    job.Bind = texts.Bind;
    job.SelfCover = texts.SelfCover && texts.Bind == Binding::SaddleStitch;
    job.Text = r.paper(texts.Text, BookField::TextGrammage, BookField::TextPrice);
    if (!job.SelfCover) {
        job.Cover = r.paper(texts.Cover, BookField::CoverGrammage, BookField::CoverPrice);
    }
    job.TextFront = texts.TextFront;
    job.TextBack = texts.TextBack;
    job.CoverFront = texts.CoverFront;
    job.CoverBack = texts.CoverBack;
    job.Bleed = r.margin(BookField::Bleed, texts.Bleed, 0);
    job.Flap = r.margin(BookField::Flap, texts.Flap, 0);
    // Only 胶订 mills the spine; sewn and stitched 帖 keep their folds.
    if (texts.Bind == Binding::PerfectBound) {
        job.Milling = r.margin(BookField::Milling, texts.Milling, DefaultMilling);
    }
    if (const auto rate = ReadSpoilageRate(texts.Spoilage)) {
        job.Spoilage = *rate;
    } else {
        r.fail(BookField::Spoilage, "须为 0 到 100 之间的数，最多两位小数");
    }
    job.MakeReady =
        static_cast<std::int32_t>(r.whole(BookField::MakeReady, texts.MakeReady, 0,
                                          MaxMakeReadySheets, "须为 0 到 100,000 之间的整数"));
    BookFinishing& f = job.Finishing;
    f.Folding = r.amount(BookField::Folding, texts.Folding, ExtraCostPlaces, MaxRate, false);
    f.Gathering = r.amount(BookField::Gathering, texts.Gathering, ExtraCostPlaces, MaxRate, false);
    f.BindingPerBook =
        r.amount(BookField::BindingPerBook, texts.BindingPerBook, ExtraCostPlaces, MaxRate, false);
    f.BindingPerSection = r.amount(BookField::BindingPerSection, texts.BindingPerSection,
                                   ExtraCostPlaces, MaxRate, false);
    f.Lamination =
        r.amount(BookField::Lamination, texts.Lamination, ExtraCostPlaces, MaxRate, false);
    f.LaminationName = texts.LaminationName;
    if (reading.Errors.empty()) {
        reading.Job = job;
    }
    return reading;
}

} // namespace tolvane
