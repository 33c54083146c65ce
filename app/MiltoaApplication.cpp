#include "MiltoaApplication.h"

#include "common/Fonts.h"
#include "rules/AppError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

MiltoaApplication::MiltoaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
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

void PrepareUi()
{
    Q_INIT_RESOURCE(miltoa);
    QApplication::setApplicationName(QStringLiteral("miltoa"));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    // The program speaks Japanese whatever the desktop's language, and so do
    // Qt's own buttons and dialogs (message boxes, the printer setup).
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    QApplication::setFont(UiFont(FontGothicP, 12));
}
