/*
 * Fills Qt's process-wide substitution table, which fonts built by UiFont then resolve through.
 */
#include "Fonts.h"

#include <QStringList>

void InstallFontSubstitutions()
{
    // Qt tries first before second, and only where the named family itself is missing.
    const auto substitute = [](const QString &name, const char *first, const char *second) {
        QFont::insertSubstitutions(name,
                                   QStringList{QString::fromLatin1(first), QString::fromLatin1(second)});
    };
    substitute(FontGothicP, "IPAPGothic", "Noto Sans CJK JP");
    substitute(QStringLiteral("ＭＳ ゴシック"), "IPAGothic", "Noto Sans Mono CJK JP");
    substitute(FontMinchoP, "IPAPMincho", "Noto Serif CJK JP");
    substitute(FontMincho, "IPAMincho", "Noto Serif CJK JP");
}

QFont UiFont(const QString &family, int pixelHeight, bool bold, bool italic)
{
    QFont font(family);
    // Pixels, not points, so the height does not change with the screen's DPI.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
