#pragma once
// The program's own help window: the HTML help in a text browser, for when
// the desktop cannot open it. Links that leave the document go to the
// desktop.

#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // A window of its owner (it ends with it) showing the document.
    HelpWindow(const QString &document, QWidget *owner);
    QTextBrowser *browser = nullptr;
};
