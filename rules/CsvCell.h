#pragma once
// One cell of the CSV files the program writes (the run records and the
// overview's export), as a spreadsheet reads it: quoted when it holds a
// comma, a quote or a line break, and never a live formula. A text cell that
// starts with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe (the usual guard against formulas in CSV files); a text that
// already starts with apostrophes before such a character gets one more, so
// that reading a cell back removes exactly one and every name returns as it
// was typed.

#include <QString>
#include <QStringView>

// The cell as it is written, quoted where needed.
QString CsvCell(const QString &text);
// A cell's text as read (quotes already removed), the guarding apostrophe
// taken off again.
QString CsvCellValue(QStringView field);
