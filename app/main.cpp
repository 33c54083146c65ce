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
    // The program places its windows itself, which Wayland does not allow:
    // run through XWayland there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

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
