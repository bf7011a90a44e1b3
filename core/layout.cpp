#include "layout.h"

#include "numeric.h"

namespace tolvane {

namespace {

// a / b in extended precision, truncated toward zero.
std::int64_t q(Extended a, Extended b) {
    return Trunc(checkedDiv(a, b));
}

std::int32_t low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

std::int32_t wrappingMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// What is left of `side` after `count` pieces of `piece`, in extended precision.
double remainder(double side, std::int64_t count, double piece) {
    return storeDouble(checkedSub(side, checkedMul(static_cast<Extended>(count), piece)));
}

} // namespace

void LayoutWorkingState::SearchLayout(std::int32_t PlacedCount, double FreeLength, double FreeWidth,
                                      double PieceLong, double PieceShort) {
    for (const char digit : {'1', '2', '3', '4'}) {
        // "1" and "3" lay the short side along the length, "2" and "4" the long side.
        const bool shortAlongLength = digit == '1' || digit == '3';
        const double along = shortAlongLength ? PieceShort : PieceLong;
        const double across = shortAlongLength ? PieceLong : PieceShort;
        if (FreeLength >= along && FreeWidth >= across) {
            const std::int64_t alongCount = q(FreeLength, along);
            const std::int64_t acrossCount = q(FreeWidth, across);
            const std::int32_t n = wrappingMul(low32(alongCount), low32(acrossCount));
            PlacedCount = wrappingAdd(PlacedCount, n);
            FPath += digit;
            // "1" and "2" leave a strip across the width, "3" and "4" one along the length.
            if (digit == '1' || digit == '2')
                SearchLayout(PlacedCount, FreeLength, remainder(FreeWidth, acrossCount, across),
                             PieceLong, PieceShort);
            else
                SearchLayout(PlacedCount, remainder(FreeLength, alongCount, along), FreeWidth,
                             PieceLong, PieceShort);
            PlacedCount = wrappingAdd(PlacedCount, -n);
            FPath.pop_back();
        } else if (PlacedCount > FBestCount) {
            FBestCount = PlacedCount;
            FBestPath = FPath;
        }
    }
}

void DeriveSizes(const LayoutInputs& in, LayoutWorkingState& state) {
    state.FUsableLength = static_cast<double>(std::int32_t(in.SL) - std::int32_t(in.GL));
    state.FUsableWidth = static_cast<double>(std::int32_t(in.SW) - std::int32_t(in.GW));
    const std::int32_t bleed = 2 * std::int32_t(in.BL);
    if (in.PA > in.PB) {
        state.FPieceLong = static_cast<double>(std::int32_t(in.PA) + bleed);
        state.FPieceShort = static_cast<double>(std::int32_t(in.PB) + bleed);
    } else {
        state.FPieceShort = static_cast<double>(std::int32_t(in.PA) + bleed);
        state.FPieceLong = static_cast<double>(std::int32_t(in.PB) + bleed);
    }
}

bool NeedsConfirmation(const LayoutInputs& in) {
    LayoutWorkingState sizes;
    DeriveSizes(in, sizes);
    const Extended usableArea = checkedMul(sizes.FUsableLength, sizes.FUsableWidth);
    const Extended pieceArea = checkedMul(sizes.FPieceLong, sizes.FPieceShort);
    return checkedDiv(usableArea, pieceArea) > 500;
}

std::string UtilisationText(const LayoutWorkingState& sizes, std::int64_t count) {
    // Bled piece area against the usable area, not the whole sheet.
    const Extended pieces =
        checkedMul(checkedMul(sizes.FPieceLong, sizes.FPieceShort), static_cast<Extended>(count));
    const Extended U = checkedDiv(pieces, checkedMul(sizes.FUsableLength, sizes.FUsableWidth));
    const Extended percent = checkedMul(static_cast<Extended>(RoundUp(4, storeDouble(U))), 100);
    return FloatToStr(percent);
}

LayoutResult CalculateLayout(const LayoutInputs& in, LayoutWorkingState& state) {
    DeriveSizes(in, state);
    const double L = state.FUsableLength;
    const double W = state.FUsableWidth;
    const double PL = state.FPieceLong;
    const double PS = state.FPieceShort;

    state.FBestCount = 0;
    state.FBestPath.clear();
    state.SearchLayout(0, L, W, PL, PS);

    LayoutResult result;
    result.Count = state.FBestCount;
    result.Path = state.FBestPath;
    result.UsableLength = L;
    result.UsableWidth = W;
    result.PieceLong = PL;
    result.PieceShort = PS;

    const char first = result.Path.size() > 0 ? result.Path[0] : '\0';
    const char second = result.Path.size() > 1 ? result.Path[1] : '\0';
    std::string& formula = result.Formula;
    // Rows across the sheet width first, then pieces in a row along the length.
    if (first == '1')
        formula += IntToStr(q(W, PL)) + "*" + IntToStr(q(L, PS));
    else if (first == '2' || first == '4')
        formula += IntToStr(q(W, PS)) + "*" + IntToStr(q(L, PL));
    if (second == '2' && first == '1') {
        const std::int64_t R =
            Trunc(checkedSub(W, checkedMul(static_cast<Extended>(q(W, PL)), PL)));
        formula += "+" + IntToStr(q(static_cast<Extended>(R), PS)) + "*" + IntToStr(q(L, PL));
    } else if (second == '1' && first == '4') {
        const std::int64_t R =
            Trunc(checkedSub(L, checkedMul(static_cast<Extended>(q(L, PL)), PL)));
        formula += "+" + IntToStr(q(W, PL)) + "*" + IntToStr(q(static_cast<Extended>(R), PS));
    }

    result.Utilisation = UtilisationText(state, state.FBestCount);

    result.Caption = "结果：" + formula + "=" + IntToStr(result.Count) + "   纸张利用率：" +
                     result.Utilisation + "%";
    return result;
}

LayoutResult CalculateLayout(const LayoutInputs& in) {
    LayoutWorkingState state;
    return CalculateLayout(in, state);
}

} // namespace tolvane
