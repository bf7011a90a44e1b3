// What the program says: each stock named by the blocks and strips it
// holds, one name through the program, and what one plan costs the
// operator beyond another.

#include "cut_program_internal.h"
#include "numeric.h"

namespace tolvane {

namespace cut_internal {

std::string numbered(std::int32_t first, std::int32_t last, const char* unit) {
    return first == last ? "第 " + IntToStr(first + 1) + " " + unit
                         : "第 " + IntToStr(first + 1) + "–" + IntToStr(last + 1) + " " + unit;
}

// Each block keeps one name: the side of the separating cut it lies on
// when there are two, its number as in the result line otherwise.
void Programmer::nameBlocks(std::int32_t root) {
    FBlockNames.assign(FSheet.Blocks.size(), std::string());
    for (std::size_t i = 0; i < FBlockNames.size(); ++i) {
        FBlockNames[i] = numbered(std::int32_t(i), std::int32_t(i), "块");
    }
    const GuillotineNode& r = FTree[std::size_t(root)];
    if (r.Cut == Split::None) {
        return;
    }
    const GuillotineNode& a = FTree[std::size_t(effective(r.First))];
    const GuillotineNode& b = FTree[std::size_t(effective(r.Second))];
    if (FSheet.Blocks.size() == 2 && a.Cut == Split::None && b.Cut == Split::None) {
        const bool x = r.Cut == Split::X;
        FBlockNames[std::size_t(a.Block)] = x ? "左块" : "上块";
        FBlockNames[std::size_t(b.Block)] = x ? "右块" : "下块";
    }
}

// What a stock holds, in the cutter's words: the whole sheet until
// pieces are parted from pieces, then its blocks, or a block's strips.
std::string Programmer::nameOf(const SheetRect& r) const {
    std::vector<std::int32_t> whole;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < FSheet.Blocks.size(); ++i) {
        const SheetBlock& b = FSheet.Blocks[i];
        const auto [c0, c1] = within(b, FSheet.Bleed, CutAxis::X, r.Left, r.Right());
        const auto [r0, r1] = within(b, FSheet.Bleed, CutAxis::Y, r.Top, r.Bottom());
        if (c1 < c0 || r1 < r0) {
            continue;
        }
        if (c0 == 0 && r0 == 0 && c1 == b.Columns - 1 && r1 == b.Rows - 1) {
            whole.push_back(std::int32_t(i));
            continue;
        }
        // Part of a block: its strips, numbered from the gripper side,
        // with their count when the stock still holds several, so that
        // one stock of five strips never reads like five stocks. A block
        // of a single strip is that strip: it keeps the block's name.
        const bool columns = FPlans[i].Strips == CutAxis::X;
        const std::int32_t from = columns ? c0 : r0;
        const std::int32_t to = columns ? c1 : r1;
        if ((columns ? b.Columns : b.Rows) == 1 && FSheet.Blocks.size() > 1) {
            parts.push_back(FBlockNames[i]);
            continue;
        }
        const std::string prefix = FSheet.Blocks.size() > 1 ? FBlockNames[i] : std::string();
        std::string strips = prefix + numbered(from, to, "条");
        if (to > from) {
            strips += "（" + IntToStr(to - from + 1) + " 条）";
        }
        parts.push_back(strips);
    }
    if (parts.empty() && whole.size() == FSheet.Blocks.size()) {
        return "整张";
    }
    std::string name;
    std::size_t k = 0;
    while (k < whole.size()) {
        std::size_t end = k;
        while (end + 1 < whole.size() && whole[end + 1] == whole[end] + 1) {
            ++end;
        }
        const std::string run =
            k == end ? FBlockNames[std::size_t(whole[k])] : numbered(whole[k], whole[end], "块");
        name += (name.empty() ? "" : " + ") + run;
        k = end + 1;
    }
    for (const std::string& part : parts) {
        name += (name.empty() ? "" : " + ") + part;
    }
    return name;
}

} // namespace cut_internal

std::string ExtraWorkText(std::int64_t extraPieces, const CutProgram& base,
                          const CutProgram& other) {
    const auto said = [](std::int64_t difference, const char* unit) {
        return (difference > 0 ? "多 " : "少 ") +
               IntToStr(difference > 0 ? difference : -difference) + unit;
    };
    std::string text = extraPieces != 0 ? said(extraPieces, " 张") : std::string();
    // The work: strokes, then turns, "多" said once for a run of the same sign.
    std::string work;
    int sign = 0;
    const auto add = [&](std::int64_t difference, const char* unit) {
        if (difference == 0) {
            return;
        }
        const int own = difference > 0 ? 1 : -1;
        if (work.empty()) {
            work = said(difference, unit);
        } else {
            work += "、" + (own == sign ? IntToStr(difference > 0 ? difference : -difference) + unit
                                        : said(difference, unit));
        }
        sign = own;
    };
    if (base.Strokes > 0 && other.Strokes > 0) {
        add(other.Strokes - base.Strokes, " 刀");
    }
    if (base.Listed && other.Listed) {
        add(other.QuarterTurns + other.EndForEndTurns - base.QuarterTurns - base.EndForEndTurns,
            " 次转向");
    }
    if (!work.empty()) {
        text += (text.empty() ? "" : "，") + work;
    }
    return text;
}

} // namespace tolvane
