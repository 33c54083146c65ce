#pragma once
// The settings file's lines: one value of an INI file read, or set in the
// file's bytes. Both work line by line on the raw bytes, so that every line
// the program does not own stays exactly as it was.

#include <QByteArray>
#include <QString>

#include <optional>

inline constexpr int IniValueMaxBytes = 2047;

// The value of key in section, cut to maxBytes bytes of the file's encoding
// (never inside a character); no value when the section or key is missing.
std::optional<QString> ReadIniValue(QByteArrayView file, const QString &section, const QString &key,
                                    int maxBytes = IniValueMaxBytes);

// The file with key in section set to value, or no value when the value
// cannot be stored without loss (a line break in it, or characters that
// neither the file's encoding nor UTF-8 can hold together with its lines).
std::optional<QByteArray> WriteIniValue(QByteArrayView file, const QString &section, const QString &key,
                                        const QString &value);
