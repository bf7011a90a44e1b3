#include "text_decoding.h"

#include <windows.h>

#include <climits>

namespace tolvane {

std::optional<QString> decodeGb18030(const QByteArray& bytes) {
    // 54936 is GB18030; MB_ERR_INVALID_CHARS fails on bytes that are not.
    constexpr UINT Gb18030 = 54936;
    if (bytes.isEmpty()) {
        return QString();
    }
    if (bytes.size() > INT_MAX) {
        return std::nullopt;
    }
    const int size = int(bytes.size());
    const int wide =
        MultiByteToWideChar(Gb18030, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (wide <= 0) {
        return std::nullopt;
    }
    QString text(wide, Qt::Uninitialized);
    if (MultiByteToWideChar(Gb18030, MB_ERR_INVALID_CHARS, bytes.constData(), size,
                            reinterpret_cast<wchar_t*>(text.data()), wide) != wide) {
        return std::nullopt;
    }
    return text;
}

} // namespace tolvane
