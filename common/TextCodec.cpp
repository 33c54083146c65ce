/*
 * Recognises a text's encoding from its bytes and converts between QString and UTF-8 or code page
 * 932. The TextEncoding that DetectTextEncoding() returns selects the path in DecodeText() and
 * EncodeText(). Decoding returns text even after errors and marks it as broken, while encoding
 * returns nothing if some part fails, so no half-converted bytes reach the caller.
 */
#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char BomBytes[] = "\xEF\xBB\xBF";
constexpr const char *Cp932Name = "windows-31j";

bool HasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        // Plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// ICU's code page 932 table swaps three control codes (0x1A, 0x1C, 0x7F)
// the IBM way; Windows keeps them as they are. They never occur inside a
// double-byte character, so they are passed through here unchanged.
bool IsSwappedControl(char16_t c)
{
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

// Splits at the swapped controls and decodes the runs between them. For the bytes 41 1A 42,
// flush(1) decodes 41, 1A is copied, start becomes 2, and the last flush decodes 42.
DecodedText DecodeCp932(QByteArrayView bytes)
{
    DecodedText result;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end <= start)
            return;
        QStringDecoder decoder(Cp932Name, QStringConverter::Flag::Stateless);
        result.text += decoder.decode(bytes.sliced(start, end - start));
        // Where Qt has no converter of this name the decoder is invalid, and that counts as broken
        // too.
        result.broken = result.broken || decoder.hasError() || !decoder.isValid();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (IsSwappedControl(static_cast<unsigned char>(bytes[i]))) {
            flush(i);
            result.text += QChar(static_cast<unsigned char>(bytes[i]));
            start = i + 1;
        }
    }
    flush(bytes.size());
    return result;
}

std::optional<QByteArray> EncodeCp932(const QString &text)
{
    QByteArray bytes;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end <= start)
            return true;
        QStringEncoder encoder(Cp932Name, QStringConverter::Flag::Stateless);
        bytes += encoder.encode(QStringView(text).sliced(start, end - start));
        return !encoder.hasError() && encoder.isValid();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSwappedControl(text[i].unicode())) {
            if (!flush(i))
                return std::nullopt;
            bytes += static_cast<char>(text[i].unicode());
            start = i + 1;
        }
    }
    if (!flush(text.size()))
        return std::nullopt;
    return bytes;
}

} // namespace

QByteArrayView Utf8Bom()
{
    // The length is given so that the literal's closing zero stays out of the view.
    return QByteArrayView(BomBytes, 3);
}

bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

// A BOM decides before the content is looked at. Pure ASCII is reported as Cp932: 61 62 gives
// Cp932, while E3 81 82 is valid UTF-8 and gives Utf8.
TextEncoding DetectTextEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(Utf8Bom()))
        return TextEncoding::Utf8Bom;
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    DecodedText result{decoder.decode(bytes), false};
    result.broken = decoder.hasError();
    return result;
}

// No BOM is written, not even for Utf8Bom; Utf8Bom() has the bytes to put in front.
std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp932)
        return EncodeCp932(text);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) // lone surrogates
        return std::nullopt;
    return bytes;
}
