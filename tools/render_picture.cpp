// Renders a drawing (SVG, or a picture Qt reads) to image files of the given
// pixel sizes, each the whole drawing stretched to that size:
//   render_picture DRAWING OUT WIDTHxHEIGHT [OUT WIDTHxHEIGHT]...
// OUT.png is a PNG file (the installed icons); OUT.argb the program's own
// pixels (common/RenderedPicture.h), which it shows without an image reader.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QSize ParseSize(const QString &text)
{
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        return {};
    bool wide = false;
    bool high = false;
    const QSize size(parts[0].toInt(&wide), parts[1].toInt(&high));
    return wide && high ? size : QSize();
}

// Width and height, then the premultiplied ARGB32 pixels row by row, all
// 32-bit little-endian words.
bool WritePixels(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    const auto word = [&bytes](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((value >> shift) & 0xff));
    };
    word(quint32(image.width()));
    word(quint32(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            word(row[x]);
    }
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: render_picture DRAWING OUT WIDTHxHEIGHT...\n");
        return 2;
    }
    QSvgRenderer renderer;
    const QImage picture = args[1].endsWith(QStringLiteral(".svg")) ? QImage() : QImage(args[1]);
    if (picture.isNull() && !renderer.load(args[1])) {
        std::fprintf(stderr, "render_picture: %s is not a drawing it can read\n", qPrintable(args[1]));
        return 1;
    }
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        const QSize size = ParseSize(args[i + 1]);
        if (size.isEmpty()) {
            std::fprintf(stderr, "render_picture: %s is no size\n", qPrintable(args[i + 1]));
            return 2;
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (picture.isNull())
            renderer.render(&painter);
        else
            painter.drawImage(image.rect(), picture);
        painter.end();
        QDir().mkpath(QFileInfo(args[i]).path());
        const bool written
            = args[i].endsWith(QStringLiteral(".argb")) ? WritePixels(image, args[i]) : image.save(args[i]);
        if (!written) {
            std::fprintf(stderr, "render_picture: cannot write %s\n", qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
