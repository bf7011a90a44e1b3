#include "press_file.h"

#include "text_cells.h"

#include <algorithm>

namespace tolvane {

namespace {

const char* const Utf8Bom = "\xEF\xBB\xBF";

// A cell of a file, without the spaces and tabs a spreadsheet pads it with.
std::string trimmed(const std::string& text) {
    return TrimmedOf(text, " \t");
}

// A spreadsheet writes 12,000 where the cell is formatted so: a comma
// between digits groups them and is dropped.
std::string ungrouped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && i > 0 && i + 1 < text.size() && IsAsciiDigit(text[i - 1]) &&
            IsAsciiDigit(text[i + 1])) {
            continue;
        }
        out += text[i];
    }
    return out;
}

bool negative(const std::string& text) {
    return !text.empty() && text.front() == '-';
}

struct Reader {
    const std::vector<std::string>& Cells;
    PressProblem* Problem;
    bool Failed = false;

    std::string cell(std::size_t column) const {
        return column < Cells.size() ? trimmed(Cells[column]) : std::string();
    }

    void fail(std::size_t column, std::string reason) {
        if (!Failed && Problem != nullptr) {
            *Problem = PressProblem{column, std::move(reason)};
        }
        Failed = true;
    }

    std::int64_t whole(std::size_t column, std::int64_t min, std::int64_t max, const char* range,
                       std::int64_t missing) {
        if (Failed) {
            return 0;
        }
        const std::string text = ungrouped(cell(column));
        if (column >= Cells.size() || (column >= OldPressColumnCount && text.empty())) {
            return missing;
        }
        const auto read = ReadDecimal(text, 0, '.');
        if (!read || read->Units < min || read->Units > max) {
            fail(column, negative(text) ? "不能为负数" : range);
            return 0;
        }
        return read->Units;
    }

    Decimal money(std::size_t column) {
        if (Failed) {
            return {};
        }
        const std::string text = ungrouped(cell(column));
        if (column >= Cells.size() || (column >= OldPressColumnCount && text.empty())) {
            return {};
        }
        const auto read = ReadDecimal(text, 2, '.');
        if (read && read->Units < 0) {
            fail(column, "不能为负数");
        } else if (!read || CompareDecimals(*read, WholeDecimal(MaxPressPrice)) > 0) {
            fail(column, "不是 0 到 100,000 元的金额（最多两位小数）");
        } else {
            // 35.00 as a spreadsheet writes it is the 35 we keep.
            Decimal value = *read;
            while (value.Places > 0 && value.Units % 10 == 0) {
                value.Units /= 10;
                --value.Places;
            }
            return value;
        }
        return {};
    }
};

} // namespace

const std::vector<std::string>& PressColumnNames() {
    static const std::vector<std::string> names{"名称", "最大长", "最大宽", "千印价",
                                                "起印", "版价",   "计价",   "开机费",
                                                "色组", "最小长", "最小宽"};
    return names;
}

std::string PressColumnName(std::size_t column, PriceUnit unit) {
    if (column == PriceColumn && unit == PriceUnit::ColourReam) {
        return "色令价";
    }
    return column < PressColumnNames().size() ? PressColumnNames()[column] : std::string();
}

std::string PriceUnitText(PriceUnit unit) {
    return unit == PriceUnit::ColourReam ? "色令" : "千印";
}

std::vector<std::string> PressCells(const Press& p) {
    return {p.Name,
            std::to_string(p.Length),
            std::to_string(p.Width),
            DecimalText(p.ThousandPrice),
            std::to_string(p.MinimumThousands),
            DecimalText(p.PlatePrice),
            PriceUnitText(p.Unit),
            DecimalText(p.SetupFee),
            std::to_string(p.ColourUnits),
            std::to_string(p.MinimumLength),
            std::to_string(p.MinimumWidth)};
}

std::optional<Press> ReadPressCells(const std::vector<std::string>& cells, PressProblem* problem) {
    Reader r{cells, problem};
    if (cells.size() < OldPressColumnCount || cells.size() > PressColumnCount) {
        r.fail(std::min(cells.size(), std::size_t(PressColumnCount)), "列数不对");
        return std::nullopt;
    }
    Press p;
    p.Name = r.cell(NameColumn);
    if (p.Name.empty()) {
        r.fail(NameColumn, "不能为空");
    }
    const char* side = "不是 1 到 10,000 的整数（毫米）";
    const std::int64_t length = r.whole(LengthColumn, 1, MaxPressSide, side, 0);
    const std::int64_t width = r.whole(WidthColumn, 1, MaxPressSide, side, 0);
    // The unit is read before the price, so that the price's message names it.
    const std::string unit = r.cell(UnitColumn);
    if (unit == "色令") {
        p.Unit = PriceUnit::ColourReam;
    } else if (!unit.empty() && unit != "千印") {
        r.fail(UnitColumn, "须为“千印”或“色令”");
    }
    p.ThousandPrice = r.money(PriceColumn);
    p.MinimumThousands =
        r.whole(MinimumColumn, 0, MaxMinimumThousands, "不是 0 到 1,000 的整数（千印）", 0);
    p.PlatePrice = r.money(PlateColumn);
    p.SetupFee = r.money(SetupColumn);
    p.ColourUnits =
        std::int32_t(r.whole(UnitsColumn, 1, MaxColourUnits, "不是 1 到 8 的整数", p.ColourUnits));
    const char* smallest = "不是 0 到 10,000 的整数（毫米，0 为不限）";
    const std::int64_t minLength = r.whole(MinimumLengthColumn, 0, MaxPressSide, smallest, 0);
    const std::int64_t minWidth = r.whole(MinimumWidthColumn, 0, MaxPressSide, smallest, 0);
    if (r.Failed) {
        return std::nullopt;
    }
    p.Length = std::int32_t(std::max(length, width));
    p.Width = std::int32_t(std::min(length, width));
    p.MinimumLength = std::int32_t(std::max(minLength, minWidth));
    p.MinimumWidth = std::int32_t(std::min(minLength, minWidth));
    if (p.MinimumLength > p.Length || p.MinimumWidth > p.Width) {
        r.fail(MinimumLengthColumn, "大于最大纸张");
        return std::nullopt;
    }
    return p;
}

std::vector<CellLine> SplitCells(const std::string& text) {
    std::size_t i = text.rfind(Utf8Bom, 0) == 0 ? 3 : 0;
    const std::size_t firstEnd = text.find_first_of("\r\n", i);
    const std::string first =
        text.substr(i, firstEnd == std::string::npos ? firstEnd : firstEnd - i);
    const char separator = first.find('\t') != std::string::npos  ? '\t'
                           : first.find(',') != std::string::npos ? ','
                                                                  : '\t';
    std::vector<CellLine> lines;
    CellLine line{1, {}};
    std::string cell;
    int number = 1;
    bool quoted = false;
    bool cellStart = true;
    const auto endLine = [&] {
        line.Cells.push_back(cell);
        cell.clear();
        cellStart = true;
        const bool blank = std::all_of(line.Cells.begin(), line.Cells.end(),
                                       [](const std::string& c) { return trimmed(c).empty(); });
        if (!blank) {
            lines.push_back(std::move(line));
        }
        line = CellLine{number, {}};
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                number += c == '\n' ? 1 : 0;
                cell += c;
            }
        } else if (c == '"' && cellStart) {
            quoted = true;
            cellStart = false;
        } else if (c == separator) {
            line.Cells.push_back(cell);
            cell.clear();
            cellStart = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++number;
            endLine();
        } else {
            cell += c;
            cellStart = false;
        }
    }
    if (!cell.empty() || !line.Cells.empty()) {
        endLine();
    }
    return lines;
}

namespace {

struct TextReading {
    std::vector<Press> Presses;
    int BadLine = 0;
    std::string Error;
};

TextReading readText(const std::string& text) {
    TextReading reading;
    const std::vector<CellLine> lines = SplitCells(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<std::string> cells = lines[l].Cells;
        const int number = lines[l].Number;
        if (l == 0 && !cells.empty() && trimmed(cells[0]) == PressColumnNames()[0]) {
            continue; // the header
        }
        // A spreadsheet may keep empty cells to the right of the table.
        while (cells.size() > PressColumnCount && trimmed(cells.back()).empty()) {
            cells.pop_back();
        }
        if (reading.Presses.size() == MaxPressCount) {
            reading.BadLine = number;
            reading.Error = "文件中的印刷机多于 1,000 台，未读取。";
            return reading;
        }
        if (cells.size() < OldPressColumnCount || cells.size() > PressColumnCount) {
            reading.BadLine = number;
            reading.Error = "第 " + std::to_string(number) + " 行有 " +
                            std::to_string(cells.size()) +
                            " 列：每台印刷机须为 6 到 11 列，以制表符或逗号分隔。";
            return reading;
        }
        PressProblem problem;
        const auto press = ReadPressCells(cells, &problem);
        if (!press) {
            const std::string unit = problem.Column == PriceColumn && cells.size() > UnitColumn
                                         ? trimmed(cells[UnitColumn])
                                         : std::string();
            reading.BadLine = number;
            reading.Error = "第 " + std::to_string(number) + " 行第 " +
                            std::to_string(problem.Column + 1) + " 列（" +
                            PressColumnName(problem.Column, unit == "色令" ? PriceUnit::ColourReam
                                                                           : PriceUnit::Thousand) +
                            "）" + problem.Reason + "。";
            return reading;
        }
        reading.Presses.push_back(*press);
    }
    return reading;
}

} // namespace

PressFileReading ReadPressFile(const std::string& utf8) {
    if (std::int64_t(utf8.size()) > 4 * MaxPressFileBytes) {
        return {{}, "文件大于 1 MB，不是印刷机价格，未读取。"};
    }
    TextReading reading = readText(utf8);
    if (!reading.Error.empty()) {
        return {{}, reading.Error};
    }
    if (reading.Presses.empty()) {
        return {{}, "文件中没有印刷机（是空的，或只有表头），未读取。"};
    }
    return {std::move(reading.Presses), {}};
}

std::string PressesText(const std::vector<Press>& presses) {
    const auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text += (i > 0 ? "\t" : "") + cells[i];
        }
        return text + "\n";
    };
    std::string text = line(PressColumnNames());
    for (const Press& p : presses) {
        std::vector<std::string> cells = PressCells(p);
        // A name that holds a separator, a line break or a leading quote is
        // quoted, as a spreadsheet would.
        std::string& name = cells[NameColumn];
        if (name.find_first_of("\t\r\n,") != std::string::npos || name.rfind('"', 0) == 0) {
            std::string quoted = "\"";
            for (const char c : name) {
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            }
            name = quoted + "\"";
        }
        text += line(cells);
    }
    return text;
}

std::optional<std::vector<Press>> ReadPresses(const std::string& text, int* badLine) {
    TextReading reading = readText(text);
    if (!reading.Error.empty()) {
        if (badLine != nullptr) {
            *badLine = reading.BadLine;
        }
        return std::nullopt;
    }
    return std::move(reading.Presses);
}

} // namespace tolvane
