// Renders the program's SVG icon to PNG files of the hicolor theme's sizes:
//   render_icon ICON.svg OUT_DIR SIZE...  (writes OUT_DIR/SIZE/miltoa.png)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Draws the SVG afresh for each requested size, so no PNG is scaled from another. Too few
// arguments exit with 2; an invalid SVG or a failed save exits with 1, keeping sizes already
// written.
int main(int argc, char **argv)
{
    // Must precede the QGuiApplication constructor, which picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid())
        return 1;
    for (qsizetype i = 3; i < args.size(); ++i) {
        const int size = args[i].toInt();
        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QDir(args[2]).filePath(QString::number(size));
        QDir().mkpath(folder);
        if (!image.save(QDir(folder).filePath(QStringLiteral("miltoa.png"))))
            return 1;
    }
    return 0;
}
