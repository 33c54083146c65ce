// ミルトア: measures a pupil's simple reaction time to light and to sound.

#include "app/SingleInstance.h"
#include "app/application.h"
#include "app/title.h"
#include "common/func.h"
#include "common/sound.h"
#include "results/table.h"

#include <QTimer>

int main(int argc, char **argv)
{
    AnchorClock();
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
    // The audio output opens once the first window is up, so that the pupil
    // does not wait for the sound server; the first cue comes much later.
    QTimer::singleShot(0, &app, &InitSound);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &app, &ComeToFront);
    fTitle = new TfTitle();
    fTable = new TfTable();
    fTitle->show();
    const int result = app.exec();
    delete fTable;
    delete fTitle;
    ShutdownSound();
    return result;
}
