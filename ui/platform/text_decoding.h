#pragma once

// Text files as a Chinese Windows program saves them: UTF-8 with or without
// a byte-order mark, UTF-16 with one ("Unicode 文本"), or GB18030 (GBK),
// the system's own code page there.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tolvane {

struct DecodedText {
    QString Text;
    QString Encoding; // the name to tell the user, e.g. "UTF-16 LE"
};

// By the byte-order mark first; without one, UTF-8 when the bytes are
// valid UTF-8, else GB18030. None when the chosen encoding cannot read the
// bytes. The mark is not part of the text.
std::optional<DecodedText> decodeTextFile(const QByteArray& bytes);

// GB18030 bytes as text; none when they are not GB18030. Qt reads it
// through ICU where it has it; Windows' static Qt has no ICU, and reads it
// with the system's code page 54936 (text_decoding_windows.cpp).
std::optional<QString> decodeGb18030(const QByteArray& bytes);

} // namespace tolvane
