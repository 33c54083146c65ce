#include "ChmHelp.h"

#include "common/Desktop.h"
#include "rules/Paths.h"

#include <QDir>
#include <QFileInfo>

QString HelpDocumentFor(const QString &chmPath)
{
    // Beside the program as it is built or copied, or in the data folder of
    // an installed program (bin/../share/miltoa/).
    const QFileInfo chm(chmPath);
    const QString installed = QDir::cleanPath(chm.absolutePath() + QStringLiteral("/../share/miltoa/")
                                              + chm.completeBaseName() + QStringLiteral(".html"));
    for (const QString &candidate : {chmPath, ChangeFileExt(chmPath, QStringLiteral(".html")), installed}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void ShowChmHelp(QWidget *, const QString &fileName)
{
    const QString document = HelpDocumentFor(fileName);
    if (!document.isEmpty())
        OpenDocument(document);
}
