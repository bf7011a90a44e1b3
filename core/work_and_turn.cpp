#include "work_and_turn.h"

#include "numeric.h"

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

bool tumbles(PrintMethod method) {
    return method == PrintMethod::WorkAndTumble;
}

} // namespace

bool LaysOnHalves(PrintMethod method) {
    return method == PrintMethod::WorkAndTurn || method == PrintMethod::WorkAndTumble;
}

LayoutInputs HalfSheetInputs(const LayoutInputs& whole, PrintMethod method) {
    LayoutInputs half = whole;
    if (method == PrintMethod::WorkAndTurn) {
        half.SL = static_cast<std::int16_t>(whole.SL / 2);
    } else if (tumbles(method)) {
        half.SW = static_cast<std::int16_t>(whole.SW / 2);
    }
    return half;
}

std::string HalfSheetText(const HalfSheet& half) {
    return std::string(tumbles(half.Method) ? "天地翻" : "自翻版") + "：半张 " +
           IntToStr(half.Length) + "×" + IntToStr(half.Width) + " 拼 " + IntToStr(half.PerHalf) +
           "，整张 " + IntToStr(2 * half.PerHalf);
}

std::string TurningLineName(PrintMethod method) {
    return tumbles(method) ? "天地翻线" : "自翻线";
}

double TurningLinePosition(const LayoutInputs& whole, PrintMethod method) {
    return (tumbles(method) ? whole.SW : whole.SL) / 2.0;
}

SheetRect MirroredGripper(const LayoutInputs& whole, PrintMethod method) {
    if (tumbles(method)) {
        const std::int32_t gripper = std::clamp<std::int32_t>(whole.GW, 0, whole.SW);
        return gripper > 0 ? SheetRect{0, whole.SW - gripper, whole.SL, gripper} : SheetRect{};
    }
    const std::int32_t gripper = std::clamp<std::int32_t>(whole.GL, 0, whole.SL);
    return gripper > 0 ? SheetRect{whole.SL - gripper, 0, gripper, whole.SW} : SheetRect{};
}

CuttingSheet WholeTurnedSheet(const LayoutInputs& whole, PrintMethod method,
                              const CuttingSheet& half) {
    const bool alongY = tumbles(method);
    const std::int32_t gl = whole.GL;
    const std::int32_t gw = whole.GW;
    // The mirror of a sheet position about the turning line.
    const std::int32_t edge = alongY ? whole.SW : whole.SL;
    const auto mirrored = [edge](std::int32_t at) { return edge - at; };

    // GuillotineCuttingSheet takes the blocks and cuts from the usable
    // area's corner, as a search gives them.
    GuillotineLayout layout;
    layout.Computed = true;
    const auto nb = static_cast<std::int32_t>(half.Blocks.size());
    for (const bool mirror : {false, true}) {
        for (const SheetBlock& b : half.Blocks) {
            GuillotineBlock g = b;
            if (mirror && alongY) {
                g.Top = mirrored(b.Top + b.Rows * b.PieceHeight);
            } else if (mirror) {
                g.Left = mirrored(b.Left + b.Columns * b.PieceWidth);
            }
            g.Left -= gl;
            g.Top -= gw;
            layout.Blocks.push_back(g);
            layout.Count += g.PieceCount();
        }
    }
    if (nb > 0 && !half.Tree.empty()) {
        const auto n = static_cast<std::int32_t>(half.Tree.size());
        GuillotineNode root;
        root.Cut = alongY ? GuillotineNode::Split::Y : GuillotineNode::Split::X;
        root.At = (alongY ? half.SheetWidth - gw : half.SheetLength - gl);
        root.First = 1;
        root.Second = 1 + n;
        layout.Tree.push_back(root);
        for (const bool mirror : {false, true}) {
            const std::int32_t offset = mirror ? 1 + n : 1;
            for (GuillotineNode node : half.Tree) {
                const bool across =
                    node.Cut == (alongY ? GuillotineNode::Split::Y : GuillotineNode::Split::X);
                if (mirror && across) {
                    // The parts change sides with the mirror.
                    node.At = mirrored(node.At);
                    std::swap(node.First, node.Second);
                }
                if (node.Cut == GuillotineNode::Split::X) {
                    node.At -= gl;
                } else if (node.Cut == GuillotineNode::Split::Y) {
                    node.At -= gw;
                } else if (node.Block >= 0 && mirror) {
                    node.Block += nb;
                }
                node.First = node.First >= 0 ? node.First + offset : -1;
                node.Second = node.Second >= 0 ? node.Second + offset : -1;
                layout.Tree.push_back(node);
            }
        }
    }
    return GuillotineCuttingSheet(whole, layout);
}

} // namespace tolvane
