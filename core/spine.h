#pragma once

// The spine-thickness calculator.

#include <optional>
#include <string>

namespace tolvane {

// The whole caption for the thickness, or nullopt when either text is empty.
// Converts the page count first, then the grammage; raises EConvertError for
// an unreadable text and EOverflow for a thickness beyond the double range.
std::optional<std::string> SpineCaption(const std::string& grammageText,
                                        const std::string& pageCountText);

} // namespace tolvane
