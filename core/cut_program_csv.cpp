// The cut program as CSV for cutting software and spreadsheets.

#include "cut_program.h"
#include "numeric.h"

#include <string>

namespace tolvane {

namespace {

void appendField(std::string& line, const std::string& field) {
    if (!line.empty()) {
        line += ',';
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

const char* edgeName(StockEdge edge) {
    switch (edge) {
    case StockEdge::Left:
        return "left";
    case StockEdge::Right:
        return "right";
    case StockEdge::Top:
        return "top";
    case StockEdge::Bottom:
        break;
    }
    return "bottom";
}

} // namespace

std::string CutProgramCsv(const CutProgram& program) {
    std::string text =
        "step,x0,y0,x1,y1,axis,position,back_gauge,turned,stock,gauge_edge,end_for_end,stroke\r\n";
    for (const Cut& c : program.Cuts) {
        std::string line;
        for (const std::int64_t n :
             {std::int64_t(c.Step), std::int64_t(c.Stock.Left), std::int64_t(c.Stock.Top),
              std::int64_t(c.Stock.Right()), std::int64_t(c.Stock.Bottom())}) {
            appendField(line, IntToStr(n));
        }
        appendField(line, std::string(1, static_cast<char>(c.Axis)));
        appendField(line, IntToStr(c.Position));
        appendField(line, IntToStr(c.BackGauge));
        appendField(line, c.Turned ? "1" : "0");
        appendField(line, c.StockName);
        appendField(line, edgeName(c.AgainstGauge));
        appendField(line, c.EndForEnd ? "1" : "0");
        appendField(line, IntToStr(c.Stroke));
        text += line + "\r\n";
    }
    return text;
}

} // namespace tolvane
