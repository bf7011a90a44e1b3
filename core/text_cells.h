#pragma once

// Small reading helpers for the text of cells and typed figures.

#include <string>

namespace tolvane {

inline bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// `text` without the `blanks` at either end.
inline std::string TrimmedOf(const std::string& text, const char* blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace tolvane
