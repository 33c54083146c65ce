#include "TextRules.h"

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QPoint CenteredOver(const QRect &outer, QSize ownOuter)
{
    return {outer.left() + (outer.width() - ownOuter.width()) / 2,
            outer.top() + (outer.height() - ownOuter.height()) / 2};
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
