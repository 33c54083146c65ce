#include "DrawingIcon.h"

#include <QDir>

QIcon DrawingIcon(const QString &name)
{
    // Each rendering is named after its size in pixels: icons/NAME/SIZE.png.
    const QDir folder(QStringLiteral(":/pictures/icons/") + name);
    QIcon icon;
    for (const QString &file : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const int size = QStringView(file).chopped(4).toInt();
        icon.addFile(folder.filePath(file), QSize(size, size));
    }
    return icon;
}
