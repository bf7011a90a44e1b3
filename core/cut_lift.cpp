// How high stocks stand on the cutter's table, and what the program says
// about piling them.

#include "cut_program.h"
#include "numeric.h"

#include <string>

namespace tolvane {

namespace {

// Thicknesses are kept in 1/100000 mm, so that a caliper from the grammage
// (1.35 µm per g/m²) and a typed one of a few decimals stay exact.
constexpr std::int64_t UnitsPerMm = 100000;

// "0.108", "54", "105.975": millimetres without trailing zeros.
std::string millimetres(std::int64_t units) {
    std::string text = IntToStr(units / UnitsPerMm);
    std::string fraction = IntToStr(units % UnitsPerMm + UnitsPerMm).substr(1);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

} // namespace

std::int64_t CutLift::stocksPerPile() const {
    if (!known()) {
        return 1;
    }
    // Divided one factor at a time, so that no product of typed figures
    // can overflow; the floor of floors is the floor of the whole.
    const std::int64_t stocks = std::int64_t(Height) * UnitsPerMm / Caliper / Sheets;
    return stocks > 1 ? stocks : 1;
}

std::int64_t CaliperOfGrammage(std::int64_t grams) {
    return grams * 135;
}

std::string LiftRuleText(const CutLift& lift) {
    if (!lift.known()) {
        return "未给每刀张数和纸厚：窄条并排裁切，不叠放";
    }
    const std::string height = IntToStr(lift.Height) + " mm";
    // Sheets × caliper may pass what a figure holds where a pile would
    // be absurd anyway; the stock's own height is then not worth saying.
    const bool sayable = lift.Sheets <= (std::int64_t(1) << 62) / lift.Caliper;
    const std::string stock =
        "纸厚 " + millimetres(lift.Caliper) + " mm × " + IntToStr(lift.Sheets) + " 张" +
        (sayable ? " = " + millimetres(lift.Caliper * lift.Sheets) + " mm" : std::string());
    const std::int64_t perPile = lift.stocksPerPile();
    if (perPile < 2) {
        return "窄条不叠放，并排裁切（" + stock + "，两条叠起高于 " + height + "）";
    }
    return "窄条叠放至 " + height + " 高后一刀（" + stock + "，每叠 " + IntToStr(perPile) + " 条）";
}

std::string TurnHandlingText(const CutProgram& program) {
    std::string text;
    if (program.TurnedPiles > 0) {
        text = IntToStr(program.TurnedPiles) + " 叠";
    }
    if (program.TurnedStocks > 0) {
        text += (text.empty() ? "" : "、") + IntToStr(program.TurnedStocks) + " 块散料";
    }
    return text.empty() ? text : "动料 " + text;
}

} // namespace tolvane
