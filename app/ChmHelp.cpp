#include "ChmHelp.h"

#include "common/Desktop.h"
#include "rules/Paths.h"

#include <QFileInfo>

QString HelpDocumentFor(const QString &chmPath)
{
    for (const QString &candidate : {chmPath, ChangeFileExt(chmPath, QStringLiteral(".html"))}) {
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
