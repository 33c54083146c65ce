#pragma once
// The icon of one of the program's drawings (resources/pictures/NAME.svg),
// from the pictures the build rendered of it at every size a window shows it
// and at 1x, 1.25x, 1.5x and 2x, so that Qt picks one and scales nothing.

#include <QIcon>
#include <QString>

QIcon DrawingIcon(const QString &name);
