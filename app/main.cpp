// ミルトア: measures a pupil's simple reaction time to light and to sound.

#include "app/MiltoaApplication.h"
#include "app/SingleInstance.h"
#include "app/TitleWindow.h"
#include "common/MessageBoxes.h"
#include "common/SoundOutput.h"
#include "rules/IniFile.h"
#include "rules/Session.h"

#include <QTimer>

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

    MiltoaApplication app(argc, argv);
    SingleInstance instance(InstanceName());
    if (!instance.becomeFirst())
        return 0;

    PrepareUi();
    SoundOutput sound;
    QtMessageBoxes messages;
    // The audio output opens in the background a little after start, once
    // the first window has been painted (a zero timer would fire inside the
    // subject dialog's loop before its first paint); the first cue comes
    // seconds later.
    QTimer::singleShot(250, &app, [&sound] { sound.open(); });
    TitleWindow *titleWindow = nullptr; // none yet while the pupil is asked for
    QObject::connect(&instance, &SingleInstance::raiseRequested, &app,
                     [&titleWindow] { ComeToFront(titleWindow); });
    TitleWindow title(session, messages, sound, ProgramSettingsLocation());
    titleWindow = &title;
    title.show();
    return app.exec();
}
