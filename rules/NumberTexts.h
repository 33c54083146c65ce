#pragma once
// Numbers in the texts: the full-width digits of the result window, the
// printout and the counts the windows say.

#include <QString>

#include <cstdint>

QString IntToZenkaku(std::int64_t n);
// A translated text with a count: Japanese writes it in full-width digits
// (%1), a translation as it is (%n, already put in by the translation).
// Replaced rather than arg(): a text without %1 is no mistake here.
QString WithCount(QString translated, std::int64_t n);
