#pragma once

// The presses as text: one press a line of cells, as our own files, the
// remembered settings and the editor's table hold them, and as a
// spreadsheet saves them (tab- or comma-separated, cells quoted where they
// hold a separator, CR LF or LF). Every cell is read in a stated range, and
// what cannot be read is named by its line, its column and the reason.

#include "print_prices.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvane {

// A file larger than this, or of more presses, is refused before it is read:
// a shop's price list is a few dozen lines.
constexpr std::int64_t MaxPressFileBytes = 1024 * 1024;
constexpr std::size_t MaxPressCount = 1000;

// The ranges of a press's figures.
constexpr std::int64_t MaxPressPrice = 100'000; // 元: 千印价, 色令价, 版价, 开机费
constexpr std::int64_t MaxMinimumThousands = 1'000;
constexpr std::int64_t MaxPressSide = 10'000; // mm

// The columns: the six every file has had, then those added since.
enum PressColumn : std::size_t {
    NameColumn,
    LengthColumn,
    WidthColumn,
    PriceColumn,
    MinimumColumn,
    PlateColumn,
    UnitColumn,
    SetupColumn,
    UnitsColumn,
    MinimumLengthColumn,
    MinimumWidthColumn,
    PressColumnCount
};
constexpr std::size_t OldPressColumnCount = 6;

// The columns' names as the file's first line writes them.
const std::vector<std::string>& PressColumnNames();

// The name a message gives a column: the price column is 千印价 or 色令价,
// as the press's unit says.
std::string PressColumnName(std::size_t column, PriceUnit unit);

// The unit's word in the 计价 column.
std::string PriceUnitText(PriceUnit unit);

// The cells of one press, as PressesText writes them.
std::vector<std::string> PressCells(const Press& press);

// What is wrong with a press's cells: the column (from 0) and the reason,
// which follows the column's name ("不能为负数").
struct PressProblem {
    std::size_t Column = 0;
    std::string Reason;
};

// One press from its cells, six to PressColumnCount of them; the columns a
// shorter line lacks take their defaults (千印, no 开机费, 4 色组, no
// smallest sheet). None, with the first unreadable cell in *problem,
// otherwise. Numbers may group their thousands with commas. Raises nothing.
std::optional<Press> ReadPressCells(const std::vector<std::string>& cells,
                                    PressProblem* problem = nullptr);

// A line of cells and the number of the line it starts on, from 1.
struct CellLine {
    int Number = 0;
    std::vector<std::string> Cells;
};

// Splits text into lines of cells, blank lines left out: tab-separated, or
// comma-separated when its first line has no tab; a cell in double quotes
// may hold separators, line breaks and doubled quotes. A UTF-8 byte-order
// mark is skipped.
std::vector<CellLine> SplitCells(const std::string& text);

// A press file's presses, or the reason it cannot be read, in Chinese, with
// the line and the cell. A file without a press is refused.
struct PressFileReading {
    std::vector<Press> Presses;
    std::string Error; // empty when read
};
PressFileReading ReadPressFile(const std::string& utf8);

} // namespace tolvane
