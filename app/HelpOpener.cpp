#include "HelpOpener.h"

#include "app/HelpWindow.h"
#include "common/Desktop.h"

#include <QDir>
#include <QFileInfo>

QString HelpDocumentFor(const QString &chmPath)
{
    // Beside the program as it is built or copied, or in the data folder of
    // an installed program (bin/../share/miltoa/).
    const QFileInfo chm(chmPath);
    const QString installed = QDir::cleanPath(chm.absolutePath() + QStringLiteral("/../share/miltoa/")
                                              + chm.completeBaseName() + QStringLiteral(".html"));
    for (const QString &candidate :
         {chmPath, chm.dir().filePath(chm.completeBaseName() + QStringLiteral(".html")), installed}) {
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

void ShowHelp(QWidget *window, const QString &fileName)
{
    const QString document = HelpDocumentFor(fileName);
    if (document.isEmpty())
        return;
    OpenDocumentOr(document, window, [window, document] { ShowOwnHelp(window, document); });
}
