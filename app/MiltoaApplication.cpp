#include "MiltoaApplication.h"

#include "common/Fonts.h"
#include "rules/AppError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

MiltoaApplication::MiltoaApplication(int &argc, char **argv, MessageBoxes &errorBoxes)
    : QApplication(argc, argv)
    , m_errorBoxes(errorBoxes)
{
}

bool MiltoaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &error) {
        m_errorBoxes.showError(error.message(), nullptr);
    } catch (const std::exception &error) {
        m_errorBoxes.showError(QString::fromLocal8Bit(error.what()), nullptr);
    }
    return false;
}

QStringList DesktopLanguages(const QLocale &locale)
{
    return locale.language() == QLocale::C ? QStringList() : locale.uiLanguages();
}

bool PrefersEnglish(const QStringList &uiLanguages)
{
    return !uiLanguages.isEmpty() && QLocale(uiLanguages.first()).language() == QLocale::English;
}

UiLanguage PrepareUi(const QStringList &uiLanguages)
{
    Q_INIT_RESOURCE(miltoa);
    QApplication::setApplicationName(QStringLiteral("miltoa"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    // The program's texts are written in Japanese and English is their one
    // translation: a desktop whose first language is English gets it (Qt's
    // own buttons and dialogs are English already); every other desktop gets
    // Japanese, Qt's own texts too (message boxes, the printer setup).
    const UiLanguage language = PrefersEnglish(uiLanguages) ? UiLanguage::English : UiLanguage::Japanese;
    auto *translator = new QTranslator(qApp);
    const bool loaded = language == UiLanguage::English
        ? translator->load(QStringLiteral(":/i18n/miltoa_en.qm"))
        : translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    QApplication::setFont(UiFont(FontGothicP, 12));
    return language;
}
