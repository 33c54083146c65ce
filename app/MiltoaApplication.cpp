#include "MiltoaApplication.h"

#include "common/Fonts.h"
#include "rules/AppError.h"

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
    QApplication::setFont(UiFont(FontGothicP, 12));
}
