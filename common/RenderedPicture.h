#pragma once
// A picture the build rendered from a drawing (tools/render_picture, OUT.argb):
// its width and height, then its premultiplied ARGB32 pixels row by row, all
// 32-bit little-endian words. Taken as they are, with no image reader: a
// reader asks every image format plugin there is (the SVG one with Qt Svg)
// before it reads a PNG.

#include <QImage>
#include <QString>

// The picture in the resource; a null image if it is missing or cut short.
QImage RenderedPicture(const QString &resource);
