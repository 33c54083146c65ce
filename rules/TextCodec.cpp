/*
 * Picks an encoding from the bytes, then decodes or encodes with it: code page 932 goes to its own
 * converter, both UTF-8 kinds through Qt's. Failures come back as the broken flag or as no value.
 */
#include "TextCodec.h"

#include "rules/Cp932Converter.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char BomBytes[] = "\xEF\xBB\xBF";

bool HasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        // Plain char may be signed, and then bytes from 0x80 up would compare as negative.
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

QByteArrayView Utf8Bom()
{
    return QByteArrayView(BomBytes, 3);
}

// BOMs are handled by the callers; the decoder keeps every U+FEFF it meets.
constexpr auto Utf8Flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool IsValidUtf8(QByteArrayView bytes)
{
    // Stateless, so a character cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, Utf8Flags);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

TextEncoding DetectTextEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Bom()))
        return TextEncoding::Utf8Bom;
    // The bytes E3 81 82 pass as UTF-8; 82 A0 fails, as 82 cannot start a character, and falls to
    // code page 932.
    if (HasNonAscii(bytes) && IsValidUtf8(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

DecodedText DecodeText(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp932)
        return DecodeCp932(bytes);
    if (encoding == TextEncoding::Utf8Bom && bytes.startsWith(Utf8Bom()))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, Utf8Flags);
    DecodedText result{decoder.decode(bytes), false};
    // Known only once decode has run.
    result.broken = decoder.hasError();
    return result;
}

std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp932)
        return EncodeCp932(text);
    QStringEncoder encoder(QStringEncoder::Utf8, Utf8Flags);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) // lone surrogates
        return std::nullopt;
    return bytes;
}
