#include "platform_services.h"

#include <QString>

namespace tolvane {

char decimalSeparatorFromText(const QString& point) {
    if (point.size() == 1 && point[0].unicode() > 32 && point[0].unicode() < 127) {
        return char(point[0].unicode());
    }
    return '.';
}

} // namespace tolvane
