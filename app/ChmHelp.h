#pragma once
// The help: the help file beside the program (named like it, ".chm"), or
// the HTML help that ships beside the program or, installed, in its data
// folder, handed to the desktop.

#include <QString>

class QWidget;

// The help document that will be opened for a help file path, if any.
QString HelpDocumentFor(const QString &chmPath);
// Opens the help; does nothing, silently, when there is none to open.
void ShowChmHelp(QWidget *window, const QString &fileName);
