#pragma once
// The window fonts by their Windows names; InstallFontSubstitutions maps
// those names to the Japanese faces installed here (IPA or Noto CJK).

#include <QFont>
#include <QString>

inline const QString FontGothicP = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString FontMinchoP = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString FontMincho = QStringLiteral("ＭＳ明朝");

void InstallFontSubstitutions();
QFont UiFont(const QString &family, int pixelHeight, bool bold = false, bool italic = false);
