#pragma once
// The help: the help file beside the program (named like it, ".chm"), or
// the HTML help that ships beside the program or, installed, in its data
// folder, handed to the desktop or shown in a window of the program's own.
// In English the English page ("_en.html") comes first.

#include "app/UiLanguage.h"

#include <QString>

class QWidget;

// The help document that will be opened for a help file path, if any.
QString HelpDocumentFor(const QString &chmPath, UiLanguage language = UiLanguage::Japanese);
// Opens the help through the desktop, or in the program's own help window
// (one per window) when the desktop cannot; does nothing, silently, when
// there is no help document.
void ShowHelp(QWidget *window, const QString &fileName, UiLanguage language = UiLanguage::Japanese);
// The program's own help window over the document, shown and raised.
void ShowOwnHelp(QWidget *window, const QString &document);
