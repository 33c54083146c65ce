/*
 * Measures the sample text in each font on a worker thread, which the constructor starts and the
 * destructor waits for.
 */
#include "FontWarmUp.h"

#include <QFontMetrics>
#include <QThread>

FontWarmUp::FontWarmUp(const QList<QFont> &fonts, const QString &sample)
    : m_thread(QThread::create([fonts, sample] {
        for (const QFont &font : fonts)
            QFontMetrics(font).horizontalAdvance(sample);
    }))
{
    m_thread->setObjectName(QStringLiteral("fonts"));
    m_thread->start();
}

FontWarmUp::~FontWarmUp()
{
    m_thread->wait();
}
