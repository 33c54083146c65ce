/*
 * Puts counts into texts as full-width digits, 22 becoming ２２; the minus sign of a negative number
 * stays as it is.
 */
#include "NumberTexts.h"

QString IntToZenkaku(std::int64_t n)
{
    QString text = QString::number(n);
    for (QChar &c : text) {
        if (c >= u'0' && c <= u'9')
            c = QChar(0xFF10 + (c.unicode() - u'0'));
    }
    return text;
}

QString WithCount(QString translated, std::int64_t n)
{
    return translated.replace(QStringLiteral("%1"), IntToZenkaku(n));
}
