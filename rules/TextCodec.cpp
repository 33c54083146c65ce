#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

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

// ICU's code page 932 table swaps three control codes (0x1A, 0x1C, 0x7F)
// the IBM way; Windows keeps them as they are. They never occur inside a
// double-byte character, so they are passed through here unchanged.
bool IsSwappedControl(char16_t c)
{
    return c == 0x1A || c == 0x1C || c == 0x7F;
}

// Opening the code page's converter costs far more than decoding a line, so
// each thread keeps one. Its error flag never clears (and resetState() would
// close the ICU converter under it), so a converter that met an error is
// replaced by a new one.
template <typename Converter> bool ConvertWith(std::unique_ptr<Converter> &converter, const auto &convert)
{
    if (!converter)
        converter = std::make_unique<Converter>(Cp932Name, QStringConverter::Flag::Stateless);
    convert(*converter);
    const bool failed = converter->hasError() || !converter->isValid();
    if (failed)
        converter.reset();
    return !failed;
}

bool DecodeCp932Run(QByteArrayView bytes, QString &out)
{
    thread_local std::unique_ptr<QStringDecoder> decoder;
    return ConvertWith(decoder, [&](QStringDecoder &d) { out += d.decode(bytes); });
}

bool EncodeCp932Run(QStringView text, QByteArray &out)
{
    thread_local std::unique_ptr<QStringEncoder> encoder;
    return ConvertWith(encoder, [&](QStringEncoder &e) { out += e.encode(text); });
}

DecodedText DecodeCp932(QByteArrayView bytes)
{
    DecodedText result;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end <= start)
            return;
        if (!DecodeCp932Run(bytes.sliced(start, end - start), result.text))
            result.broken = true;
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
        return EncodeCp932Run(QStringView(text).sliced(start, end - start), bytes);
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
    return QByteArrayView(BomBytes, 3);
}

// BOMs are handled by the callers; the decoder keeps every U+FEFF it meets.
constexpr auto Utf8Flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool IsValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, Utf8Flags);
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
    if (encoding == TextEncoding::Cp932)
        return DecodeCp932(bytes);
    if (encoding == TextEncoding::Utf8Bom && bytes.startsWith(Utf8Bom()))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, Utf8Flags);
    DecodedText result{decoder.decode(bytes), false};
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
