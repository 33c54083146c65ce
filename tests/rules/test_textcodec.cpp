// Text encodings of the program's files. Code page 932 is converted by the
// platform's own converter, so the same table holds on Linux and Windows.

#include "rules/TextCodec.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Cp932Case {
    const char *name;
    QByteArray bytes;
    const char16_t *text;
};

std::ostream &operator<<(std::ostream &out, const Cp932Case &c)
{
    return out << c.name;
}

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Bytes and text that convert into each other both ways.
class Cp932RoundTrip : public testing::TestWithParam<Cp932Case>
{};

TEST_P(Cp932RoundTrip, DecodesAndEncodesBack)
{
    const DecodedText decoded = DecodeText(GetParam().bytes, TextEncoding::Cp932);
    EXPECT_FALSE(decoded.broken);
    EXPECT_EQ(decoded.text, Text(GetParam().text));
    EXPECT_EQ(EncodeText(decoded.text, TextEncoding::Cp932), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    TextCodec, Cp932RoundTrip,
    testing::Values(Cp932Case{"Ascii", "Roster 1,a", u"Roster 1,a"},
                    Cp932Case{"BackslashAsSecondByte", "\x95\x5c\x83\x5c", u"表ソ"},
                    Cp932Case{"WaveDashAsWindowsHasIt", "\x81\x60", u"～"},
                    Cp932Case{"NecSpecialCharacters", "\x87\x40\x87\x54\x87\x8a", u"①Ⅰ㈱"},
                    Cp932Case{"IbmExtensions", "\xfb\xfc\xfa\xb1\xfa\x40\xfa\x5c", u"髙﨑ⅰ纊"},
                    Cp932Case{"HalfWidthKatakana", "\xb1\xdd", u"ｱﾝ"},
                    Cp932Case{"UserDefinedArea", "\xf0\x40", u"\ue000"},
                    Cp932Case{"ControlsIcuSwaps", "\x1a\x1c\x7f", u"\u001a\u001c\u007f"}),
    [](const auto &info) { return info.param.name; });

// Characters the code page holds twice: either code reads as the character,
// which is written back with the code Windows chooses.
class Cp932SecondCode : public testing::TestWithParam<Cp932Case>
{};

TEST_P(Cp932SecondCode, DecodesToTheSameCharacter)
{
    const DecodedText decoded = DecodeText(GetParam().bytes, TextEncoding::Cp932);
    EXPECT_FALSE(decoded.broken);
    EXPECT_EQ(decoded.text, Text(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Cp932SecondCode,
                         testing::Values(Cp932Case{"NecSelectedIbm", "\xee\xe0\xed\x95\xee\xef", u"髙﨑ⅰ"},
                                         Cp932Case{"NecRowOfJisSymbols", "\x87\x90\x87\x9a", u"≒∵"},
                                         Cp932Case{"IbmOfNecSpecial", "\xfa\x4a\xfa\x58\xfa\x54", u"Ⅰ㈱￢"}),
                         [](const auto &info) { return info.param.name; });

// Text code page 932 cannot hold is refused, never written as a look-alike.
class Cp932Unencodable : public testing::TestWithParam<const char16_t *>
{};

TEST_P(Cp932Unencodable, IsRefused)
{
    const QString text = QStringLiteral("山田") + Text(GetParam());
    EXPECT_FALSE(EncodeText(text, TextEncoding::Cp932));
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Cp932Unencodable,
                         testing::Values(u"〜", u"−", u"¥", u"—", u"¢", u"£", u"‖", u"¬", u"\U0001F600"));

// Bytes that are no text: a character cut at the end, a second byte that
// cannot follow its first, a pair with no character.
class Cp932Broken : public testing::TestWithParam<QByteArray>
{};

TEST_P(Cp932Broken, IsBroken)
{
    EXPECT_TRUE(DecodeText(GetParam(), TextEncoding::Cp932).broken);
}

INSTANTIATE_TEST_SUITE_P(TextCodec, Cp932Broken,
                         testing::Values(QByteArray("a\x81"), QByteArray("\x95\x5c\x95"),
                                         QByteArray("\x81\xff"), QByteArray("\x81\x1a"),
                                         QByteArray("\x85\x40")));

TEST(TextCodec, BrokenBytesLeaveTheRestReadable)
{
    EXPECT_EQ(DecodeText("\x81\xff\x95\x5c", TextEncoding::Cp932).text,
              QString::fromUtf16(u"\u001a\u001a表"));
    EXPECT_EQ(DecodeText("\x81 a", TextEncoding::Cp932).text, QString::fromUtf16(u"\u001a a"));
}

TEST(TextCodec, Utf8HoldsWhatCodePage932Cannot)
{
    EXPECT_EQ(EncodeText(QStringLiteral("〜"), TextEncoding::Utf8), QByteArray("\xe3\x80\x9c"));
}

TEST(TextCodec, Detection)
{
    // Plain ASCII has the same bytes in either encoding, so the choice falls to code page 932.
    EXPECT_EQ(DetectTextEncoding("plain ascii"), TextEncoding::Cp932);
    EXPECT_EQ(DetectTextEncoding(QByteArray("\xEF\xBB\xBF"
                                            "abc")),
              TextEncoding::Utf8Bom);
    EXPECT_EQ(DetectTextEncoding(QStringLiteral("山田").toUtf8()), TextEncoding::Utf8);
    // 0x8E cannot begin a character in UTF-8, which rules that encoding out.
    EXPECT_EQ(DetectTextEncoding(QByteArray("\x8e\x52\x93\x63")), TextEncoding::Cp932); // 山田 in cp932
}

} // namespace
