/*
 * Trims by moving an index in from each end, and punctuates messages by character code.
 */
#include "TextCleaning.h"

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    // Blank text leaves b equal to e: empty.
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
