// Text encodings of the program's files.

#include "rules/TextCodec.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversion between bytes and text and the choice of an encoding from the bytes alone.
// Decoding reports bad bytes through a flag, while encoding returns nothing if a character does
// not fit.
TEST(TextCodec, CodePage932LikeWindows)
{
    const QByteArray bytes("\x95\x5c\x83\x5c\x81\x60\x87\x40\xfb\xfc\xb1\x1a\x1c\x7f", 14);
    const DecodedText decoded = DecodeText(bytes, TextEncoding::Cp932);
    EXPECT_FALSE(decoded.broken);
    EXPECT_EQ(decoded.text, QString::fromUtf16(u"表ソ～①髙ｱ\u001a\u001c\u007f"));
    EXPECT_EQ(EncodeText(decoded.text, TextEncoding::Cp932), bytes);
}

TEST(TextCodec, BrokenBytesAndUnencodableCharacters)
{
    // A lead byte with nothing after it, then one followed by a byte that cannot complete a
    // character.
    EXPECT_TRUE(DecodeText(QByteArray("a\x81", 2), TextEncoding::Cp932).broken);
    EXPECT_TRUE(DecodeText(QByteArray("\x81\xff", 2), TextEncoding::Cp932).broken);
    for (const char16_t *text : {u"〜", u"−", u"¥", u"—"})
        EXPECT_FALSE(EncodeText(QString::fromUtf16(text), TextEncoding::Cp932))
            << QString::fromUtf16(text).toStdString();
    EXPECT_TRUE(EncodeText(QStringLiteral("〜"), TextEncoding::Utf8));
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
