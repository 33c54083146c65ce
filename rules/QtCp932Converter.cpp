#include "rules/Cp932Converter.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace {

constexpr const char *Cp932Name = "windows-31j";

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

} // namespace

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

std::optional<QByteArray> EncodeCp932(QStringView text)
{
    QByteArray bytes;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        if (end <= start)
            return true;
        return EncodeCp932Run(text.sliced(start, end - start), bytes);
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
