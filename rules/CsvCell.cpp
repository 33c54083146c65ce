/*
 * Writing and reading undo each other: CsvCell adds one apostrophe to what StartsFormula or
 * IsGuarded accepts, and CsvCellValue takes one off what IsGuarded accepts.
 */
#include "CsvCell.h"

namespace {

bool StartsFormula(QStringView text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

// Apostrophes, then a character that starts a formula.
bool IsGuarded(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'\'')
        ++i;
    return i > 0 && StartsFormula(text.mid(i));
}

} // namespace

QString CsvCell(const QString &text)
{
    // The guard goes on before the quoting: =1 becomes '=1, '=1 becomes ''=1, and 'abc stays.
    QString cell = StartsFormula(text) || IsGuarded(text) ? u'\'' + text : text;
    if (!cell.contains(u',') && !cell.contains(u'"') && !cell.contains(u'\n') && !cell.contains(u'\r'))
        return cell;
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QString CsvCellValue(QStringView field)
{
    return IsGuarded(field) ? field.mid(1).toString() : field.toString();
}
