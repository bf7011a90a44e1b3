#pragma once

// What the quote window's files share.

#include "quote_window.h"

#include <QString>

#include <string>
#include <vector>

namespace tolvane::quote_window_detail {

// 数量 to 单价; the sheet, the press and a cheaper sheet follow.
inline constexpr std::size_t FigureColumns = 9;

// The margin and the price between the cost's figures and the sheet's names.
inline const std::vector<std::string> MarginColumns{"加价（元）", "报价单价（元）",
                                                    "报价金额（元）"};

// When a number was given, as the register keeps it.
inline const QString Stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The register every quote window uses; none until the application sets it.
inline QuoteWindow::Keeper*& keeper() {
    static QuoteWindow::Keeper* installed = nullptr;
    return installed;
}

} // namespace tolvane::quote_window_detail
