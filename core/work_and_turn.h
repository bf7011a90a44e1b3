#pragma once

// Work-and-turn (自翻版) and work-and-tumble (天地翻): one set of plates
// prints both sides of the sheet. The plate carries the front on one half
// of the sheet and the back on the other, mirrored about the turning line,
// so a sheet holds exactly twice what its half holds: a piece across the
// line would have to be its own mirror image.
//
// Sides are as the layout page lays the sheet: SL, the side 横向咬口 (GW)
// runs along, is the gripper edge; 纵向咬口 (GL) is taken off SL.
//
// - 自翻版, turned side to side: both passes use the one gripper edge. The
//   turning line runs across it and parts SL; each half keeps GW along the
//   gripper edge and GL at its outer end, where the mirror puts it.
// - 天地翻, turned head to foot: the second pass grips the opposite edge,
//   so both long edges need the gripper margin. The turning line runs along
//   the sheet and parts SW; each half keeps GW at its outer edge and GL at
//   its start.
//
// Either way each half is laid as a sheet in its own right with the job's
// bleed and grippers. An odd side loses its half millimetre, which no
// piece of whole millimetres could use.

#include "cutting_sheet.h"
#include "layout.h"
#include "print_prices.h"

#include <cstdint>
#include <string>

namespace tolvane {

// Whether the method lays one side on half the sheet and mirrors it.
bool LaysOnHalves(PrintMethod method);

// The half sheet one side is laid on, with the job's bleed and grippers.
// `whole` is returned unchanged for a method that does not halve it.
LayoutInputs HalfSheetInputs(const LayoutInputs& whole, PrintMethod method);

// What a row tells of its half: the half as the row shows its sheet (its
// longer side first), and the pieces on it; the whole sheet holds twice.
struct HalfSheet {
    PrintMethod Method = PrintMethod::WorkAndTurn;
    std::int32_t Length = 0;
    std::int32_t Width = 0;
    std::int64_t PerHalf = 0;
};

// "自翻版：半张 546×787 拼 6，整张 12".
std::string HalfSheetText(const HalfSheet& half);

// The turning line's name: "自翻线" or "天地翻线".
std::string TurningLineName(PrintMethod method);

// Where the turning line lies on the whole sheet: in the middle, from the
// left edge under 自翻版 (a line from top to bottom), from the top edge
// under 天地翻. A half millimetre on an odd side.
double TurningLinePosition(const LayoutInputs& whole, PrintMethod method);

// The gripper margin the mirror adds on the far side of the whole sheet:
// GL at the right end under 自翻版, GW along the bottom edge under 天地翻.
// Empty when there is no such margin.
SheetRect MirroredGripper(const LayoutInputs& whole, PrintMethod method);

// The whole sheet of `half`, a cutting sheet of HalfSheetInputs(whole,
// method): its blocks on the first half (left or top), the same blocks
// mirrored about the turning line on the other, and a tree whose first cut
// parts the halves, so that the cut program cuts the printed sheet as it
// comes off the press. Raises nothing.
CuttingSheet WholeTurnedSheet(const LayoutInputs& whole, PrintMethod method,
                              const CuttingSheet& half);

} // namespace tolvane
