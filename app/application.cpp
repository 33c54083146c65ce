/*
 * Catches errors at the point where Qt delivers events, so a failing handler costs its own event
 * and not the program.
 */
#include "application.h"

#include "common/fonts.h"
#include "common/func.h"
#include "common/messages.h"

MiltoaApplication::MiltoaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool MiltoaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &error) {
        ShowErrorBox(error.message());
    } catch (const std::exception &error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
    // Reached after an error: the event counts as not handled.
    return false;
}

void PrepareUi()
{
    Q_INIT_RESOURCE(miltoa);
    QApplication::setApplicationName(QStringLiteral("miltoa"));
    // The title menu hides during a trial, so the program ends by an explicit exit instead.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallFontSubstitutions();
    QApplication::setFont(UiFont(FontGothicP, 12));
}
