/*
 * Tidies text by character codes and categories; each function returns its result and leaves its
 * argument unchanged.
 */
#include "TextCleaning.h"

QString TrimControl(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString OneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows makes the one space
        // Tested before the category, since CR, LF, tab and NEL are control characters too and
        // would be dropped without a space.
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == 0x85 || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            line += u' ';
        else if (text[i].category() != QChar::Other_Control)
            line += text[i];
    }
    return line;
}

QString ErrorBoxText(const QString &message)
{
    // "Done" gains a stop, while "Done." and "Done!" do not, as '!' sorts before it.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
