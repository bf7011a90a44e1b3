#include "text_decoding.h"

#include <windows.h>

#include <climits>

namespace tolvane {

namespace {

std::optional<QString> decode(UINT codePage, const QByteArray& bytes) {
    const int size = int(bytes.size());
    const int wide =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.constData(), size, nullptr, 0);
    if (wide <= 0) {
        return std::nullopt;
    }
    QString text(wide, Qt::Uninitialized);
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.constData(), size,
                            reinterpret_cast<wchar_t*>(text.data()), wide) != wide) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<QString> decodeGb18030(const QByteArray& bytes) {
    // 54936 is GB18030; MB_ERR_INVALID_CHARS fails on bytes that are not.
    // Where the system lacks that code page (some compatibility layers),
    // GBK, which GB18030 extends, still reads what a Chinese spreadsheet
    // saves; a character beyond it is refused, never misread.
    constexpr UINT Gb18030 = 54936;
    constexpr UINT Gbk = 936;
    if (bytes.isEmpty()) {
        return QString();
    }
    if (bytes.size() > INT_MAX) {
        return std::nullopt;
    }
    if (auto text = decode(Gb18030, bytes)) {
        return text;
    }
    if (GetLastError() == ERROR_NO_UNICODE_TRANSLATION) {
        return std::nullopt; // the code page is there, and these bytes are not GB18030
    }
    return decode(Gbk, bytes);
}

} // namespace tolvane
