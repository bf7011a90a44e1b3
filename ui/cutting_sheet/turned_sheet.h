#pragma once

// The cutting sheet of a whole sheet printed 自翻版 or 天地翻: the half's
// layout, its mirror image on the other half, the turning line and the
// gripper edges, with the cut program of the whole printed sheet.

#include "cutting_sheet_view.h"

namespace tolvane {

// The page of the sheet of `whole` (SL x SW as the layout page lays it)
// printed by `method`: the half's best layout, the layout page's two blocks
// or the cutter's guillotine layout where that holds more, mirrored about
// the turning line. Raises what the layout's arithmetic raises.
CuttingSheetPage turnedSheetPage(const LayoutInputs& whole, PrintMethod method, const QFont& font);

} // namespace tolvane
