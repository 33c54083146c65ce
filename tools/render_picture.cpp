// Renders a drawing (SVG) to PNG files of the given pixel sizes, each the
// whole drawing stretched to that size:
//   render_picture DRAWING.svg OUT.png WIDTHxHEIGHT [OUT.png WIDTHxHEIGHT]...

#include <QDir>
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: render_picture DRAWING.svg OUT.png WIDTHxHEIGHT...\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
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
        renderer.render(&painter);
        painter.end();
        QDir().mkpath(QFileInfo(args[i]).path());
        if (!image.save(args[i])) {
            std::fprintf(stderr, "render_picture: cannot write %s\n", qPrintable(args[i]));
            return 1;
        }
    }
    return 0;
}
