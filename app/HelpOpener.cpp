#include "HelpOpener.h"

#include "app/HelpWindow.h"
#include "common/Desktop.h"

#include <QDir>
#include <QFileInfo>

QString HelpDocumentFor(const QString &chmPath, UiLanguage language)
{
    // Beside the program as it is built or copied, or in the data folder of
    // an installed program (bin/../share/miltoa/).
    const QFileInfo chm(chmPath);
    const auto pages = [&chm](const QString &suffix) {
        const QString name = chm.completeBaseName() + suffix;
        return QStringList{chm.dir().filePath(name),
                           QDir::cleanPath(chm.absolutePath() + QStringLiteral("/../share/miltoa/") + name)};
    };
    QStringList candidates;
    // The Japanese help still serves an English desktop that has no English page.
    if (language == UiLanguage::English)
        candidates << pages(QStringLiteral("_en.html"));
    candidates << chmPath << pages(QStringLiteral(".html"));
    for (const QString &candidate : std::as_const(candidates)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void ShowOwnHelp(QWidget *window, const QString &document)
{
    auto *help = window->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(document, window);
    help->show();
    help->raise();
    help->activateWindow();
}

void ShowHelp(QWidget *window, const QString &fileName, UiLanguage language)
{
    const QString document = HelpDocumentFor(fileName, language);
    if (document.isEmpty())
        return;
    OpenDocumentOr(document, window, [window, document] { ShowOwnHelp(window, document); });
}
