#include "turned_sheet.h"

#include "work_and_turn.h"

namespace tolvane {

CuttingSheetPage turnedSheetPage(const LayoutInputs& whole, PrintMethod method, const QFont& font) {
    const LayoutInputs halfInputs = HalfSheetInputs(whole, method);
    LayoutWorkingState state;
    CalculateLayout(halfInputs, state);
    CuttingSheet half = ArrangementCuttingSheet(halfInputs, state);
    const GuillotineLayout guillotine = CuttersGuillotineLayout(halfInputs);
    if (guillotine.Count > half.Count) {
        half = GuillotineCuttingSheet(halfInputs, guillotine);
    }
    CuttingSheetPage page;
    page.Inputs = whole;
    page.Font = font;
    page.Turning = method;
    page.Sheet = WholeTurnedSheet(whole, method, half);
    page.Program = MakeCutProgram(page.Sheet);
    page.ResultLine =
        QString::fromStdString(HalfSheetText({method, halfInputs.SL, halfInputs.SW, half.Count}));
    const QString line = QString::fromStdString(TurningLineName(method));
    page.Notes << QStringLiteral("正面和背面各占半张，以%1对称").arg(line)
               << (method == PrintMethod::WorkAndTumble
                       ? QStringLiteral("咬口：上边和下边（翻面后咬对边）")
                       : QStringLiteral("咬口：上边（两面同一咬口边）"));
    return page;
}

} // namespace tolvane
