/*
 * Turns a build-made resource into a QImage by checking its header against the byte count and
 * copying the pixels row by row.
 */
#include "RenderedPicture.h"

#include <QResource>
#include <QtEndian>

QImage RenderedPicture(const QString &resource)
{
    const QByteArray bytes = QResource(resource).uncompressedData();
    if (bytes.size() < 8)
        return {};
    const auto *words = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 width = qFromLittleEndian<quint32>(words);
    const qint64 height = qFromLittleEndian<quint32>(words + 4);
    // The size must match exactly: a 2 by 3 picture needs 8 + 24 = 32 bytes.
    if (width == 0 || height == 0 || width > 16384 || height > 16384
        || bytes.size() != 8 + width * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        qFromLittleEndian<quint32>(words + 8 + qint64(y) * width * 4, width, row);
    }
    return image;
}
