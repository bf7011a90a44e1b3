#include "table_text.h"

namespace tolvane {

namespace {

std::string flattened(std::string cell) {
    for (char& c : cell) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return cell;
}

std::string escaped(const std::string& cell) {
    std::string out;
    for (const char c : cell) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Digits with an optional minus and one decimal point, nothing else: what
// every spreadsheet reads as a number whatever its locale says.
bool isPlainNumber(const std::string& cell) {
    bool digits = false;
    bool point = false;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && i == 0)) {
            return false;
        }
    }
    return digits;
}

} // namespace

std::string TabSeparatedText(const TextTable& table) {
    std::string text;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            text += (i > 0 ? "\t" : "") + flattened(row[i]);
        }
        text += "\n";
    }
    return text;
}

TextTable ReadTabSeparatedText(const std::string& text) {
    TextTable table;
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t end = text.find('\n', line);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::vector<std::string> row;
        std::size_t cell = line;
        for (;;) {
            const std::size_t tab = text.find('\t', cell);
            if (tab == std::string::npos || tab >= end) {
                row.push_back(text.substr(cell, end - cell));
                break;
            }
            row.push_back(text.substr(cell, tab - cell));
            cell = tab + 1;
        }
        // A row of no cells was written as an empty line.
        if (row.size() == 1 && row[0].empty()) {
            row.clear();
        }
        table.push_back(std::move(row));
        line = end + 1;
    }
    return table;
}

std::string CsvText(const TextTable& table) {
    std::string text = "\xEF\xBB\xBF";
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string& cell = row[i];
            if (i > 0) {
                text += ",";
            }
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                text += cell;
                continue;
            }
            text += "\"";
            for (const char c : cell) {
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            }
            text += "\"";
        }
        text += "\r\n";
    }
    return text;
}

std::string HtmlTable(const TextTable& table) {
    std::string html = "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head><meta "
                       "charset=\"utf-8\"></head><body><table>\n";
    for (const auto& row : table) {
        html += "<tr>";
        for (const std::string& cell : row) {
            html += isPlainNumber(cell) ? "<td x:num>" : "<td>";
            html += escaped(cell) + "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</table></body></html>\n";
}

} // namespace tolvane
