// Any spin positions within their ranges: the layout calculation and its
// preview geometry return, or raise the invalid operation of a zero usable side;
// the cut program of the arrangement, when it is listed, replays to its pieces.
#include "cut_program.h"
#include "cut_replay.h"
#include "cutting_sheet.h"
#include "fuzz_input.h"
#include "layout.h"
#include "numeric.h"
#include "preview.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tolvane;
    fuzz::FuzzInput input(data, size);
    LayoutInputs in{};
    in.SL = input.takeInRange(1, 10000);
    in.SW = input.takeInRange(1, 10000);
    in.PA = input.takeInRange(1, 10000);
    in.PB = input.takeInRange(1, 10000);
    in.BL = input.takeInRange(0, 1000);
    in.GL = input.takeInRange(0, 1000);
    in.GW = input.takeInRange(0, 1000);
    const int panelWidth = 20 + input.takeByte() * 4;
    const int panelHeight = 20 + input.takeByte() * 4;

    (void)NeedsConfirmation(in);
    LayoutWorkingState state;
    const OutlineGeometry outline = PlaceOutline(panelWidth, panelHeight, in.SL, in.SW);
    try {
        const LayoutResult r = CalculateLayout(in, state);
        if (r.Caption.empty() || !state.FPath.empty())
            std::abort();
    } catch (const EInvalidOp&) {
        if (in.SL != in.GL && in.SW != in.GW)
            std::abort();
        return 0;
    }
    std::int64_t drawn = 0;
    for (const PieceBlock& b : PreviewBlocks(in, state, outline)) {
        if (b.Rows < 0 || b.Columns < 0 || b.CellWidth < 0 || b.CellHeight < 0 || b.PenWidth < 0)
            std::abort();
        drawn += b.PieceCount();
    }
    if (drawn != state.FBestCount)
        std::abort();
    const CuttingSheet sheet = ArrangementCuttingSheet(in, state);
    const CutProgram program = MakeCutProgram(sheet);
    if (program.Listed != (program.CutCount <= MostListedCuts) ||
        std::int64_t(program.Cuts.size()) != (program.Listed ? program.CutCount : 0))
        std::abort();
    if (program.Listed) {
        const replay::Outcome outcome = replay::replayCuts(sheet, program.Cuts);
        if (!outcome.ok() || outcome.Pieces != state.FBestCount)
            std::abort();
    }
    return 0;
}
