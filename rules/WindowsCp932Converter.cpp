#include "rules/Cp932Converter.h"

#include <windows.h>

#include <limits>

namespace {

constexpr UINT CodePage = 932;
// What a broken byte reads as, as with Qt's converter on Linux: a control
// character, which the readers trim, never a character of the text.
constexpr char16_t Substitute = 0x1A;

bool IsLeadByte(char byte)
{
    return IsDBCSLeadByteEx(CodePage, static_cast<BYTE>(byte));
}

bool IsTrailByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Whether the system refuses a lead byte at the very end is not said in its
// documentation (wine does refuse it), so a character cut there is looked
// for here.
bool EndsInsideCharacter(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size())
        i += IsLeadByte(bytes[i]) ? 2 : 1;
    return i > bytes.size();
}

bool ConvertStrictly(QByteArrayView bytes, QString &out)
{
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0)
        return false;
    const qsizetype start = out.size();
    out.resize(start + length);
    MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                        reinterpret_cast<wchar_t *>(out.data() + start), length);
    return true;
}

// The system's own substitutes would swallow an ASCII byte after a broken
// lead byte, so a broken text is read one character at a time: each broken
// one becomes the substitute, a second byte that cannot be one is read
// again on its own.
QString ConvertEachCharacter(QByteArrayView bytes)
{
    QString text;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = IsLeadByte(bytes[i]) ? 2 : 1;
        if (i + length > bytes.size()) {
            text += QChar(Substitute);
            break;
        }
        if (ConvertStrictly(bytes.sliced(i, length), text)) {
            i += length;
            continue;
        }
        text += QChar(Substitute);
        i += length == 2 && !IsTrailByte(bytes[i + 1]) ? 1 : length;
    }
    return text;
}

} // namespace

DecodedText DecodeCp932(QByteArrayView bytes)
{
    DecodedText result;
    if (bytes.isEmpty())
        return result;
    if (bytes.size() > std::numeric_limits<int>::max())
        return {QString(), true};
    if (!ConvertStrictly(bytes, result.text) || EndsInsideCharacter(bytes))
        result = {ConvertEachCharacter(bytes), true};
    return result;
}

std::optional<QByteArray> EncodeCp932(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    if (text.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = static_cast<int>(text.size());
    // Without best fit a character the code page lacks becomes the default
    // character, never a look-alike (〜 as ～, ¥ as \), and says so.
    BOOL usedDefault = FALSE;
    const int length
        = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, &usedDefault);
    if (length == 0 || usedDefault)
        return std::nullopt;
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}
