#pragma once
// The application object. Commands catch their own errors; an error that
// still escapes an event handler is shown here in the application error
// box as a last resort, and the program goes on. That box goes through the
// boxes main() hands over, which wait while a trial runs.

#include "app/UiLanguage.h"
#include "common/MessageBoxes.h"

#include <QApplication>
#include <QLocale>

class MiltoaApplication : public QApplication
{
    Q_OBJECT
public:
    MiltoaApplication(int &argc, char **argv, MessageBoxes &errorBoxes);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    MessageBoxes &m_errorBoxes;
};

// The languages a locale asks for, most wanted first; none for the C locale,
// which chooses no language (Qt would name it English).
QStringList DesktopLanguages(const QLocale &locale);

// Whether the desktop's languages, most wanted first, ask for the English
// texts rather than the Japanese ones.
bool PrefersEnglish(const QStringList &uiLanguages);

// Everything a window needs before the first one is made: fonts, pictures,
// the texts in the language chosen from the desktop's languages; that
// language.
UiLanguage PrepareUi(const QStringList &uiLanguages);
