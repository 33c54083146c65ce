#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char BomBytes[] = "\xEF\xBB\xBF";
constexpr const char *Cp932Name = "windows-31j";

bool HasNonAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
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

bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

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
    if (encoding == TextEncoding::Cp932) {
        QStringDecoder decoder(Cp932Name, QStringConverter::Flag::Stateless);
        DecodedText result{decoder.decode(bytes), false};
        result.broken = decoder.hasError() || !decoder.isValid();
        return result;
    }
    if (encoding == TextEncoding::Utf8Bom && bytes.startsWith(Utf8Bom()))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    DecodedText result{decoder.decode(bytes), false};
    result.broken = decoder.hasError();
    return result;
}

std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp932) {
        QStringEncoder encoder(Cp932Name, QStringConverter::Flag::Stateless);
        QByteArray bytes = encoder.encode(text);
        if (encoder.hasError() || !encoder.isValid())
            return std::nullopt;
        return bytes;
    }
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) // lone surrogates
        return std::nullopt;
    return bytes;
}
