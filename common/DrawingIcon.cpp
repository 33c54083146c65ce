#include "DrawingIcon.h"

#include "common/RenderedPicture.h"

#include <QDir>
#include <QPixmap>

QIcon DrawingIcon(const QString &name)
{
    // Each rendering is named after its size in pixels: icons/NAME/SIZE.argb.
    const QDir folder(QStringLiteral(":/pictures/icons/") + name);
    QIcon icon;
    for (const QString &file : folder.entryList(QDir::Files))
        icon.addPixmap(QPixmap::fromImage(RenderedPicture(folder.filePath(file))));
    return icon;
}
