// ミルトア: measures a pupil's simple reaction time to light and to sound.

#include "app/DetachedRecordStorage.h"
#include "app/MiltoaApplication.h"
#include "app/PlatformBackends.h"
#include "app/SingleInstance.h"
#include "app/TitleWindow.h"
#include "common/DisplayTiming.h"
#include "common/FontWarmUp.h"
#include "common/HeldMessageBoxes.h"
#include "common/MessageBoxes.h"
#include "common/SoundOutput.h"
#include "rules/FileRecordStorage.h"
#include "rules/RunDelivery.h"
#include "rules/RunJournal.h"
#include "rules/Session.h"
#include "rules/SettingsLocation.h"

#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    // The clock is anchored first, before anything else takes time.
    Session session;
    // In a Wayland session the program is a Wayland client of its own: only
    // the compositor knows when a frame is shown and when a press happened
    // (through XWayland both come a copy later). XWayland is the fallback.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")))
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    // The results folder's calls are made by a helper process, forked here
    // while this is the one thread (on Windows, whose end cancels a hanging
    // call, by the delivery's thread): a share that hangs then holds the
    // helper, never the end of the program. This user's copies take turns,
    // a copy that ended during a hang going first.
    DetachedRecordStorage resultsFiles(InstanceFilePath(InstanceName() + QStringLiteral(".delivery")));

    // Every box, the last-resort error box included, waits while a trial
    // runs; made before the application, which uses them to its end.
    QtMessageBoxes shownBoxes;
    HeldMessageBoxes messages(shownBoxes);
    MiltoaApplication app(argc, argv, messages);
    const UiLanguage language = PrepareUi(DesktopLanguages(QLocale::system()));
    // The font setup runs beside the rest of the start, the first window's
    // text needs it.
    const FontWarmUp fonts({QApplication::font()}, QStringLiteral("学年４桁番号氏名"));
    SingleInstance instance(InstanceName());
    if (!instance.becomeFirst())
        return 0;

    // One for the whole session: it holds the connection to the display
    // server, which every trial window stamps its presses and shows its
    // stimulus through.
    const std::unique_ptr<DisplayTiming> display = ChooseDisplayTiming();
    const std::unique_ptr<SoundOutput> chosenSound = ChooseSoundOutput();
    SoundOutput &sound = *chosenSound;
    // The audio output opens in the background a little after start, once
    // the first window has been painted (a zero timer would fire inside the
    // subject dialog's loop before its first paint); the first cue comes
    // seconds later.
    QTimer::singleShot(250, &app, [&sound] { sound.open(); });
    TitleWindow *titleWindow = nullptr; // none yet while the pupil is asked for
    QObject::connect(&instance, &SingleInstance::raiseRequested, &app,
                     [&titleWindow](const QString &token) { ComeToFront(titleWindow, token); });
    const SettingsLocation settings = ProgramSettingsLocation();
    FileRecordStorage files;
    RunJournal journal(settings.dataDir, files, settings.formerDataDir);
    // A journal that cannot be kept is said at the first run that ends.
    journal.open();
    QThread deliveryThread;
    deliveryThread.setObjectName(QStringLiteral("delivery"));
    RunDelivery delivery(journal, resultsFiles, QSysInfo::machineHostName(), 15000);
    delivery.moveToThread(&deliveryThread);
    deliveryThread.start();
    TitleWindow title(session, messages, sound, *display, settings, journal, delivery);
    titleWindow = &title;
    title.setHelpLanguage(language);
    title.show();
    const int status = app.exec();
    // From here a new start runs, even while this copy still ends.
    instance.giveUp();
    // The delivery comes back to this thread to be destroyed here, unless a
    // share that hangs holds it: then the program ends without it, as its
    // runs are safe in the journal (only its helper process still waits).
    QThread *const mainThread = QThread::currentThread();
    QMetaObject::invokeMethod(&delivery, [&delivery, &deliveryThread, mainThread] {
        delivery.moveToThread(mainThread);
        deliveryThread.quit();
    });
    if (!deliveryThread.wait(QDeadlineTimer(500)))
        std::_Exit(status);
    return status;
}
