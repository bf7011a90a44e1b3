#include "sheet_comparison.h"

#include "guillotine.h"
#include "text_cells.h"

#include <algorithm>

namespace tolvane {

namespace {

constexpr std::int64_t MaxQuantity = 1'000'000'000;
constexpr std::int32_t MaxMakeReady = 100'000;
constexpr std::int32_t HalvingsPerFamily = 4; // 全开 down to 16开

Grain turned(Grain grain) {
    return grain == Grain::Long ? Grain::Short : Grain::Long;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

void addFamily(std::vector<PressSheet>& sheets, const char* kind, std::int32_t length,
               std::int32_t width, Grain grain) {
    const std::int32_t parentLength = length;
    const std::int32_t parentWidth = width;
    std::int32_t parts = 1;
    for (std::int32_t halving = 0; halving <= HalvingsPerFamily; ++halving) {
        sheets.push_back(PressSheet{kind, length, width, parts, parentLength, parentWidth, grain});
        // Cut across the longer side; the trade's sizes drop the half millimetre.
        const std::int32_t half = length / 2;
        length = std::max(width, half);
        width = std::min(width, half);
        parts *= 2;
        grain = turned(grain);
    }
}

// A figure with its places, or the word for one beyond the exact range.
std::string roundedUp(const Fraction& value, std::int32_t places) {
    return value.roundedUp(places).value_or("超出范围");
}

// Money shows every place, so a column of it lines up.
std::string money(const Fraction& value, std::int32_t places) {
    return value.roundedUpFixed(places).value_or("超出范围");
}

// The full grid of the one orientation the grain allows on the usable area.
std::int64_t grainGrid(const LayoutWorkingState& sizes, Grain sheetGrain,
                       GrainRequirement requirement) {
    const bool grainAlongLength = sheetGrain == Grain::Long;
    const bool grainAlongPieceLong = requirement == GrainRequirement::AlongPieceLong;
    // The piece's longer side lies along the sheet's length exactly when it
    // and the sheet's length both run with the grain, or both across it.
    const bool pieceLongAlongLength = grainAlongLength == grainAlongPieceLong;
    const auto usableLength = static_cast<std::int64_t>(sizes.FUsableLength);
    const auto usableWidth = static_cast<std::int64_t>(sizes.FUsableWidth);
    const auto pieceLong = static_cast<std::int64_t>(sizes.FPieceLong);
    const auto pieceShort = static_cast<std::int64_t>(sizes.FPieceShort);
    const std::int64_t along = pieceLongAlongLength ? pieceLong : pieceShort;
    const std::int64_t across = pieceLongAlongLength ? pieceShort : pieceLong;
    if (usableLength < along || usableWidth < across) {
        return 0;
    }
    return (usableLength / along) * (usableWidth / across);
}

// The most pieces the usable area could hold by area alone.
std::int64_t areaBound(const LayoutWorkingState& sizes) {
    const auto usableLength = static_cast<std::int64_t>(sizes.FUsableLength);
    const auto usableWidth = static_cast<std::int64_t>(sizes.FUsableWidth);
    if (usableLength <= 0 || usableWidth <= 0) {
        return 0;
    }
    return usableLength * usableWidth /
           (static_cast<std::int64_t>(sizes.FPieceLong) *
            static_cast<std::int64_t>(sizes.FPieceShort));
}

void layOut(const ComparisonJob& job, ComparisonRow& row) {
    LayoutInputs in = job.Layout;
    const bool turned = row.Sheet.ShortSideFirst;
    in.SL = static_cast<std::int16_t>(turned ? row.Sheet.Width : row.Sheet.Length);
    in.SW = static_cast<std::int16_t>(turned ? row.Sheet.Length : row.Sheet.Width);
    // One set of plates for both sides: one side is laid on half the sheet
    // and mirrored onto the other, so the half is what is searched.
    const bool halved = job.Printing && LaysOnHalves(job.Printing->Method);
    if (halved) {
        in = HalfSheetInputs(in, job.Printing->Method);
    }
    LayoutWorkingState sizes;
    DeriveSizes(in, sizes);
    if (job.Requirement != GrainRequirement::None) {
        // The grid reads the grain against SL, which is the shorter side of
        // a sheet laid as typed short side first.
        const Grain alongSL = !turned                               ? row.Sheet.SheetGrain
                              : row.Sheet.SheetGrain == Grain::Long ? Grain::Short
                                                                    : Grain::Long;
        row.PerSheet = grainGrid(sizes, alongSL, job.Requirement);
    } else {
        sizes.SearchLayout(0, sizes.FUsableLength, sizes.FUsableWidth, sizes.FPieceLong,
                           sizes.FPieceShort);
        row.PerSheet = sizes.FBestCount;
        // Nothing fits either way round, or the two blocks already fill the
        // area as far as it goes: no guillotine layout can do better.
        row.Proven = true;
        if (row.PerSheet > 0 && row.PerSheet < areaBound(sizes)) {
            const auto usableLength = static_cast<std::int32_t>(sizes.FUsableLength);
            const auto usableWidth = static_cast<std::int32_t>(sizes.FUsableWidth);
            const auto pieceLong = static_cast<std::int32_t>(sizes.FPieceLong);
            const auto pieceShort = static_cast<std::int32_t>(sizes.FPieceShort);
            std::optional<FoundGuillotineCount> count;
            if (job.GuillotineCount) {
                count = job.GuillotineCount(usableLength, usableWidth, pieceLong, pieceShort);
                row.Pending = !count.has_value();
            } else {
                count = FindGuillotineCount(usableLength, usableWidth, pieceLong, pieceShort);
            }
            row.Proven = count && count->Proven;
            // Never for a count the search did not make (0 there).
            row.Checked = count && !count->Proven && count->Count >= row.PerSheet;
            if (count && count->Count > row.PerSheet) {
                row.PerSheet = count->Count;
                row.Method = LayoutMethod::Guillotine;
            }
        }
    }
    // The utilisation of the half is that of the whole sheet's two halves.
    const std::int64_t laid = row.PerSheet;
    if (halved) {
        row.Half =
            HalfSheet{job.Printing->Method, turned ? in.SW : in.SL, turned ? in.SL : in.SW, laid};
        row.PerSheet = 2 * laid;
    }
    if (row.Fits()) {
        try {
            row.Utilisation = UtilisationText(sizes, laid) + "%";
        } catch (const EMathError&) {
            row.Utilisation = "无法计算";
        }
    }
}

// P * L * W of the parent in mm², which every paper figure is a multiple of.
Fraction parentArea(const ComparisonRow& row) {
    Fraction area(row.Parents);
    area.times(row.Sheet.ParentLength).times(row.Sheet.ParentWidth);
    return area;
}

void workOutPrinting(const ComparisonJob& job, ComparisonRow& row);

void workOutPaper(const ComparisonJob& job, ComparisonRow& row) {
    row.Net = ceilDiv(job.Quantity, row.PerSheet);
    row.WithSpoilage = PressSheetsWithSpoilage(row.Net, job.Spoilage, job.MakeReady);
    if (job.Printing) {
        // The press may need more passes, and so more 校版 sheets.
        workOutPrinting(job, row);
    }
    row.Parents = ceilDiv(row.WithSpoilage, row.Sheet.Parts);
    // P / 500 has at most three places, so it shows as it is.
    row.Reams = roundedUp(Fraction(row.Parents).dividedBy(500), 3);

    // Weight in kg: P * L * W (mm²) * g (g/m²) / 10^6 / 1000.
    Fraction weight = parentArea(row);
    weight.times(job.Grammage).dividedBy(1'000'000'000);
    // Every place shown, so the column lines up as the money does.
    row.Weight = money(weight, 2);
    if (!job.TonnePrice) {
        return;
    }
    // Cost in 元: the weight in tonnes times the tonne price.
    Fraction cost = weight;
    cost.times(*job.TonnePrice).dividedBy(1000);
    row.Cost = money(cost, 2);
    Fraction perPiece = cost;
    row.CostPerPiece = money(perPiece.dividedBy(job.Quantity), 4);
    if (row.Printed && row.PressIndex) {
        Fraction total = cost;
        total.plus(*row.ExactTotal);
        row.ExactTotal = total;
        row.Total = money(total, 2);
        row.TotalPerPiece = money(total.dividedBy(job.Quantity), 4);
    } else {
        row.ExactTotal.reset();
    }
}

// The paper of G press sheets, exactly; 0 without a tonne price, where it
// cannot tell presses apart.
Fraction paperCost(const ComparisonJob& job, const PressSheet& sheet, std::int64_t pressSheets) {
    if (!job.TonnePrice) {
        return Fraction(0);
    }
    Fraction cost(ceilDiv(pressSheets, sheet.Parts));
    cost.times(sheet.ParentLength).times(sheet.ParentWidth).times(job.Grammage);
    return cost.times(*job.TonnePrice).dividedBy(1'000'000'000'000);
}

// The press, its press sheets G, printing, plates and other costs;
// ExactTotal holds their sum until the paper is added. The cheapest press
// that takes the sheet wins, paper of its G included (a press of fewer
// colour units makes ready more sheets); ties go to the earlier press.
void workOutPrinting(const ComparisonJob& job, ComparisonRow& row) {
    const PrintingJob& printing = *job.Printing;
    row.PlateCount = Plates(printing);
    const Fraction extras =
        ExtraCosts(printing, job.Quantity, job.Layout.PA, job.Layout.PB);
    row.Extras = money(extras, 2);
    row.WithSpoilage = GrossSheets(nullptr, printing, row.Net, job.Spoilage, job.MakeReady);
    std::optional<Fraction> best;
    PrintingCost bestCost;
    for (std::size_t i = 0; i < job.Presses.size(); ++i) {
        const Press& press = job.Presses[i];
        if (!Takes(press, row.Sheet.Length, row.Sheet.Width)) {
            continue;
        }
        const std::int64_t gross =
            GrossSheets(&press, printing, row.Net, job.Spoilage, job.MakeReady);
        const PrintingCost cost =
            CostOn(press, printing, printing.Conventions.ChargeOnNet ? row.Net : gross);
        Fraction total = cost.Printing;
        total.plus(cost.Plates).plus(paperCost(job, row.Sheet, gross));
        if (!best || total.compare(*best).value_or(0) < 0) {
            best = total;
            bestCost = cost;
            row.PressIndex = i;
            row.WithSpoilage = gross;
        }
    }
    if (!row.PressIndex) {
        row.PressName = "无合适机器";
        return;
    }
    row.PressName = job.Presses[*row.PressIndex].Name;
    row.PrintingCost = money(bestCost.Printing, 2);
    row.PlateCost = money(bestCost.Plates, 2);
    Fraction sum = bestCost.Printing;
    sum.plus(bestCost.Plates).plus(extras);
    row.ExactTotal = sum;
}

// The cost per piece is T * g / (10^12 * Q) times P * L * W of the parent,
// and the factor is the same for every row: comparing P * L * W compares the
// exact costs. Without a price the order is that of every positive price;
// at a price of 0 every sheet costs the same.
bool costsCount(const ComparisonJob& job) {
    return !job.TonnePrice || job.TonnePrice->Units != 0;
}

// A typed figure without the spaces around it; a tab is not taken for one.
std::string trimmed(const std::string& text) {
    return TrimmedOf(text, " ");
}

// What a figure fed by an unreadable other cost shows instead.
constexpr const char* Unreadable = "待更正";
constexpr const char* NoFigure = "—";

void blockExtras(ComparisonRow& row) {
    row.Extras = Unreadable;
    if (!row.Total.empty()) {
        row.Total = NoFigure;
        row.TotalPerPiece = NoFigure;
    }
}

std::string partsText(std::int32_t parts) {
    return parts == 1 ? "全开" : parts == 2 ? "对开" : IntToStr(parts) + "开";
}

} // namespace

bool RanksByTotal(const ComparisonJob& job) {
    return job.TonnePrice && job.Printing && !job.Presses.empty();
}

std::vector<PressSheet> StandardSheets(Grain zhengduParent, Grain daduParent) {
    std::vector<PressSheet> sheets;
    addFamily(sheets, "正度", 1092, 787, zhengduParent);
    addFamily(sheets, "大度", 1194, 889, daduParent);
    return sheets;
}

PressSheet WholeSheet(const std::string& kind, std::int32_t a, std::int32_t b, Grain grain) {
    const std::int32_t length = std::max(a, b);
    const std::int32_t width = std::min(a, b);
    return PressSheet{kind, length, width, 1, length, width, grain};
}

std::int64_t PressSheetsWithSpoilage(std::int64_t net, std::int32_t spoilage,
                                     std::int32_t makeReady) {
    // r percent of N is N * (r in hundredths) / 10000, rounded up in integers.
    return net + ceilDiv(net * spoilage, 10000) + makeReady;
}

std::vector<ComparisonRow> CompareSheets(const ComparisonJob& job,
                                         const std::vector<PressSheet>& sheets) {
    std::vector<ComparisonRow> rows;
    rows.reserve(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        ComparisonRow row;
        row.Sheet = sheets[i];
        row.ListIndex = i;
        row.Printed = job.Printing.has_value();
        layOut(job, row);
        if (row.Fits()) {
            workOutPaper(job, row);
            if (job.ExtrasUnreadable && row.Printed) {
                blockExtras(row);
            }
        }
        rows.push_back(std::move(row));
    }
    const bool byCost = costsCount(job);
    const bool byTotal = RanksByTotal(job);
    std::sort(rows.begin(), rows.end(), [=](const ComparisonRow& a, const ComparisonRow& b) {
        if (a.Fits() != b.Fits()) {
            return a.Fits();
        }
        if (a.Fits() && byTotal) {
            if (a.ExactTotal.has_value() != b.ExactTotal.has_value()) {
                return a.ExactTotal.has_value();
            }
            // Every row is for the same Q: totals order as totals per piece.
            const int order = a.ExactTotal ? a.ExactTotal->compare(*b.ExactTotal).value_or(0) : 0;
            if (order != 0) {
                return order < 0;
            }
        } else if (a.Fits() && byCost) {
            const int order = parentArea(a).compare(parentArea(b)).value_or(0);
            if (order != 0) {
                return order < 0;
            }
        }
        if (a.WithSpoilage != b.WithSpoilage) {
            return a.WithSpoilage < b.WithSpoilage;
        }
        return a.ListIndex < b.ListIndex;
    });
    return rows;
}

std::string NormalisedNumberText(const std::string& text) {
    static const std::pair<std::string, char> wide[] = {
        {"，", ','}, {"、", ','}, {"．", '.'}, {"\u3000", ' '}, {"\xC2\xA0", ' '},
    };
    // Full-width digits are U+FF10 to U+FF19: EF BC 90 to EF BC 99.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "\xEF\xBC") == 0 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            out += static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 3;
            continue;
        }
        bool mapped = false;
        for (const auto& [from, to] : wide) {
            if (text.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                mapped = true;
                break;
            }
        }
        if (!mapped) {
            out += text[i++];
        }
    }
    return out;
}

std::optional<std::int64_t> ReadWholeNumber(const std::string& text, std::int64_t min,
                                            std::int64_t max) {
    const std::string t = trimmed(NormalisedNumberText(text));
    std::int64_t value = 0;
    bool digits = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ',') {
            // Only between digits, as a thousands separator is written.
            if (!digits || i + 1 == t.size() || !IsAsciiDigit(t[i + 1])) {
                return std::nullopt;
            }
            continue;
        }
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
        digits = true;
        value = value * 10 + (c - '0');
        if (value > max) {
            return std::nullopt;
        }
    }
    if (!digits || value < min) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ReadSpoilageRate(const std::string& text) {
    const std::string t = trimmed(NormalisedNumberText(text));
    const char separator = DecimalSeparator();
    std::int32_t whole = 0;
    std::int32_t hundredths = 0;
    int wholeDigits = 0;
    int decimals = 0;
    bool afterSeparator = false;
    for (const char c : t) {
        if (c == separator && !afterSeparator) {
            afterSeparator = true;
        } else if (!IsAsciiDigit(c)) {
            return std::nullopt;
        } else if (afterSeparator) {
            if (++decimals > 2) {
                return std::nullopt;
            }
            hundredths += (c - '0') * (decimals == 1 ? 10 : 1);
        } else {
            ++wholeDigits;
            whole = whole * 10 + (c - '0');
            if (whole > 100) {
                return std::nullopt;
            }
        }
    }
    if (wholeDigits + decimals == 0) {
        return std::nullopt;
    }
    const std::int32_t rate = whole * 100 + hundredths;
    if (rate > 10000) {
        return std::nullopt;
    }
    return rate;
}

JobReading ReadJob(const JobTexts& texts, const LayoutInputs& layout,
                   GrainRequirement requirement) {
    JobReading reading;
    ComparisonJob job;
    job.Layout = layout;
    job.Requirement = requirement;
    const auto fail = [&reading](JobField field, const char* message) {
        reading.Errors.push_back(FieldError{field, message});
    };

    if (const auto q = ReadWholeNumber(texts.Quantity, 1, MaxQuantity)) {
        job.Quantity = *q;
    } else {
        fail(JobField::Quantity, "数量须为 1 到 1,000,000,000 之间的整数");
    }
    if (const auto r = ReadSpoilageRate(texts.Spoilage)) {
        job.Spoilage = *r;
    } else {
        fail(JobField::Spoilage, "加放率须为 0 到 100 之间的数，最多两位小数");
    }
    if (const auto m = ReadWholeNumber(texts.MakeReady, 0, MaxMakeReady)) {
        job.MakeReady = static_cast<std::int32_t>(*m);
    } else {
        fail(JobField::MakeReady, "校版张数须为 0 到 100,000 之间的整数");
    }
    const auto grammage = ReadDecimal(NormalisedNumberText(texts.Grammage), MaxPricePlaces);
    if (!grammage) {
        fail(JobField::Grammage, "克重须为数字，最多两位小数");
    } else if (grammage->Units <= 0 || CompareDecimals(*grammage, WholeDecimal(MaxGrammage)) > 0) {
        fail(JobField::Grammage, "克重须大于 0，不超过 2,000");
    } else {
        job.Grammage = *grammage;
    }
    if (!texts.TonnePrice.empty()) {
        const auto price = ReadDecimal(NormalisedNumberText(texts.TonnePrice), MaxPricePlaces);
        if (!price) {
            fail(JobField::TonnePrice, "吨价须为数字，最多两位小数");
        } else if (price->Units < 0) {
            fail(JobField::TonnePrice, "吨价不能为负");
        } else if (CompareDecimals(*price, WholeDecimal(MaxTonnePrice)) > 0) {
            fail(JobField::TonnePrice, "吨价不超过 1,000,000 元");
        } else {
            job.TonnePrice = *price;
        }
    }
    if (reading.Errors.empty()) {
        reading.Job = job;
    }
    return reading;
}

ExtraCostsReading ReadExtraCosts(const std::vector<ExtraCostTexts>& lines) {
    ExtraCostsReading reading;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ExtraCostTexts& line = lines[i];
        // The first wrong cell of the line, and why.
        std::string cell;
        std::string why;
        const auto amount = [&](const std::string& text, const char* caption, std::int64_t max,
                                const char* maxText) {
            const std::string t = trimmed(NormalisedNumberText(text));
            const auto value = ReadDecimal(t.empty() ? "0" : t, ExtraCostPlaces);
            if (!cell.empty()) {
                return value.value_or(Decimal{});
            }
            if (!value) {
                why = "须为数字，最多四位小数";
            } else if (value->Units < 0) {
                why = "不能为负";
            } else if (CompareDecimals(*value, WholeDecimal(max)) > 0) {
                why = std::string("不超过 ") + maxText + " 元";
            } else {
                return *value;
            }
            cell = caption;
            return Decimal{};
        };
        const Decimal fixed = amount(line.Fixed, "固定", MaxExtraFixed, "1,000,000,000");
        const Decimal rate = amount(line.Rate, "单价", MaxExtraRate, "1,000,000");
        if (cell.empty()) {
            reading.Extras.push_back(ExtraCost{line.Name, fixed, rate, line.Unit});
            continue;
        }
        reading.BadLines.push_back(i);
        if (reading.Problem.empty()) {
            reading.Problem = "其他费用第 " + IntToStr(std::int64_t(i + 1)) + " 行" +
                              (line.Name.empty() ? "" : "（" + line.Name + "）") + cell + "：" +
                              why;
        }
    }
    return reading;
}

std::string ExtraUnitText(ExtraUnit unit) {
    switch (unit) {
    case ExtraUnit::PerThousand:
        return "每千件";
    case ExtraUnit::PerSquareMetre:
        return "每平方米";
    case ExtraUnit::PerPiece:
        break;
    }
    return "每件";
}

std::string TonnePriceFromReamPrice(const std::string& reamPrice, const std::string& grammage,
                                    std::int32_t length, std::int32_t width) {
    constexpr std::int32_t Places = 6;
    const auto ream = ReadDecimal(reamPrice, Places);
    const auto g = ReadDecimal(grammage, Places);
    if (!ream || !g || ream->Units <= 0 || g->Units <= 0 || length <= 0 || width <= 0) {
        return {};
    }
    // 500 sheets of g * L * W / 10^6 grams are a ream; 10^6 grams a tonne.
    Fraction tonne(2'000'000'000);
    tonne.times(*ream).dividedBy(*g).dividedBy(length).dividedBy(width);
    return tonne.roundedUp(2).value_or(std::string());
}

const std::vector<std::string>& ComparisonHeader(bool printed) {
    static const std::vector<std::string> header{
        "纸张",   "上机尺寸",   "开数",   "纸纹", "拼数",         "排法",       "利用率",
        "净印张", "加放后印张", "全张数", "令数", "重量（千克）", "纸价（元）", "每件（元）"};
    static const std::vector<std::string> withPrinting = [] {
        std::vector<std::string> all = header;
        all.insert(all.end(), {"印刷机", "印次", "印版", "印刷费（元）", "版费（元）", "其他（元）",
                               "合计（元）", "每件合计（元）"});
        return all;
    }();
    return printed ? withPrinting : header;
}

std::string SheetName(const PressSheet& sheet) {
    return sheet.Kind + " " + partsText(sheet.Parts) + " " + IntToStr(sheet.Length) + "×" +
           IntToStr(sheet.Width);
}

std::vector<std::string> ComparisonCells(const ComparisonRow& row) {
    const PressSheet& s = row.Sheet;
    std::vector<std::string> cells{s.Kind, IntToStr(s.Length) + "×" + IntToStr(s.Width),
                                   partsText(s.Parts),
                                   s.SheetGrain == Grain::Long ? "长纹" : "短纹"};
    if (!row.Fits()) {
        cells.push_back("放不下");
        cells.resize(ComparisonHeader(row.Printed).size());
        return cells;
    }
    std::string method = row.Method == LayoutMethod::Guillotine ? "另一种切法" : "两块";
    if (row.Proven) {
        method += "，已是最多";
    } else if (row.Checked) {
        method += "，应已是最多";
    } else if (row.Pending) {
        method += "，正在计算另一种切法";
    }
    if (row.Half) {
        method = HalfSheetText(*row.Half) + "；" + method;
    }
    cells.insert(cells.end(), {IntToStr(row.PerSheet), method, row.Utilisation, IntToStr(row.Net),
                               IntToStr(row.WithSpoilage), IntToStr(row.Parents), row.Reams,
                               row.Weight, row.Cost, row.CostPerPiece});
    if (row.Printed) {
        const bool pressed = row.PressIndex.has_value();
        cells.insert(cells.end(), {row.PressName, pressed ? IntToStr(row.WithSpoilage) : "",
                                   pressed ? IntToStr(row.PlateCount) : "", row.PrintingCost,
                                   row.PlateCost, row.Extras, row.Total, row.TotalPerPiece});
    }
    return cells;
}

std::string ComparisonTableText(const std::vector<ComparisonRow>& rows) {
    const auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i > 0 ? "\t" : "") + cells[i];
        }
        return text + "\n";
    };
    std::string text = line(ComparisonHeader(!rows.empty() && rows.front().Printed));
    for (const ComparisonRow& row : rows) {
        text += line(ComparisonCells(row));
    }
    return text;
}

} // namespace tolvane
