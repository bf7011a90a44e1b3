#pragma once

// A table of cells written for spreadsheets: tab-separated text, CSV with a
// byte-order mark, and an HTML table, each as the spreadsheets read them.

#include <string>
#include <vector>

namespace tolvane {

using TextTable = std::vector<std::vector<std::string>>;

// One line per row, cells joined by tabs, each line ending in "\n"; tabs and
// line breaks inside a cell become spaces.
std::string TabSeparatedText(const TextTable& table);

// The table such text was written from: a row per line, cells split at
// tabs; a last line without its "\n" is a row too. Raises nothing.
TextTable ReadTabSeparatedText(const std::string& text);

// UTF-8 with a byte-order mark (which Excel needs to read Chinese), cells
// quoted where they hold a comma, a quote or a line break, lines ending in
// "\r\n".
std::string CsvText(const TextTable& table);

// An HTML document holding one table, UTF-8 declared; a cell that is a plain
// number is marked as one, so it pastes as a number.
std::string HtmlTable(const TextTable& table);

} // namespace tolvane
