// Runs GoogleTest inside a QApplication on Qt's offscreen platform, in the
// language its library names (Japanese, whatever the machine's locale, unless
// the test is one of the English ones).

#include "app/MiltoaApplication.h"
#include "common/MessageBoxes.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::temp().filePath(QStringLiteral("miltoa-test-runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QtMessageBoxes errorBoxes;
    MiltoaApplication app(argc, argv, errorBoxes);
    PrepareUi({QStringLiteral(MILTOA_UI_LANGUAGE)});
    return RUN_ALL_TESTS();
}
