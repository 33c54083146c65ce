#pragma once
// The program's text files (settings, rosters) are code page 932 as teachers'
// Windows tools write them; files saved as UTF-8 (with or without a BOM) are
// read too. Decoding reports broken bytes; encoding refuses characters that
// the encoding cannot hold instead of writing a substitute.

#include <QByteArray>
#include <QString>

#include <optional>

enum class TextEncoding { Cp932, Utf8, Utf8Bom };

// UTF-8 BOM: UTF-8. Valid UTF-8 with at least one non-ASCII byte: UTF-8.
// Anything else: code page 932.
TextEncoding DetectTextEncoding(QByteArrayView bytes);

struct DecodedText {
    QString text;
    bool broken = false; // some bytes were not valid in the encoding
};

// Decodes without a BOM (one at the start is skipped for Utf8Bom).
DecodedText DecodeText(QByteArrayView bytes, TextEncoding encoding);
// No value when a character cannot be held by the encoding. No BOM is added.
std::optional<QByteArray> EncodeText(const QString &text, TextEncoding encoding);

bool IsValidUtf8(QByteArrayView bytes);
QByteArrayView Utf8Bom();
