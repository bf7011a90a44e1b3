#include "text_decoding.h"

#include <QStringDecoder>

namespace tolvane {

namespace {

std::optional<QString> decodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A UTF-16 text is whole pairs of bytes; a replacement character stands
    // for bytes the encoding could not read.
    const bool halfPair = encoding != QStringDecoder::Utf8 && bytes.size() % 2 != 0;
    if (decoder.hasError() || halfPair || text.contains(QChar::ReplacementCharacter)) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<DecodedText> decodeTextFile(const QByteArray& bytes) {
    const struct {
        const char* mark;
        QStringDecoder::Encoding encoding;
        const char* name;
    } marked[] = {
        {"\xEF\xBB\xBF", QStringDecoder::Utf8, "UTF-8"},
        {"\xFF\xFE", QStringDecoder::Utf16LE, "UTF-16 LE"},
        {"\xFE\xFF", QStringDecoder::Utf16BE, "UTF-16 BE"},
    };
    for (const auto& m : marked) {
        if (bytes.startsWith(m.mark)) {
            const auto text = decodeAs(m.encoding, QByteArrayView(bytes).sliced(qstrlen(m.mark)));
            if (!text) {
                return std::nullopt;
            }
            return DecodedText{*text, QLatin1String(m.name)};
        }
    }
    if (const auto text = decodeAs(QStringDecoder::Utf8, bytes)) {
        return DecodedText{*text, QStringLiteral("UTF-8")};
    }
    if (const auto text = decodeGb18030(bytes)) {
        return DecodedText{*text, QStringLiteral("GB18030")};
    }
    return std::nullopt;
}

} // namespace tolvane
