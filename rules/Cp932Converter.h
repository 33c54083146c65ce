#pragma once
// Code page 932 as Windows converts it, done by whatever the platform has:
// Qt's converter on Linux (QtCp932Converter.cpp), the system's own on
// Windows (WindowsCp932Converter.cpp); the build compiles one of the two.

#include "rules/TextCodec.h"

#include <QByteArray>
#include <QStringView>

#include <optional>

// Broken when a byte or pair has no character, or the bytes end inside one.
DecodedText DecodeCp932(QByteArrayView bytes);
// No value when a character cannot be held by code page 932.
std::optional<QByteArray> EncodeCp932(QStringView text);
