#pragma once
// The About box: name, version, the web page and mail links, two buttons
// that copy those addresses, and where the light's and the sound's times come
// from here.

#include "common/NoEscapeDialog.h"

class CommandLabel;
class DisplayTiming;
class QFrame;
class QLabel;
class QPushButton;

class AboutDialog : public NoEscapeDialog
{
    Q_OBJECT
public:
    // display: the timing the trial windows get, whose description is shown.
    explicit AboutDialog(const DisplayTiming &display, QWidget *parent = nullptr);

    QFrame *panel = nullptr;
    QLabel *programIcon = nullptr;
    QLabel *programName = nullptr;
    QLabel *version = nullptr;
    QPushButton *copyUrlButton = nullptr;
    CommandLabel *urlLink = nullptr;
    QPushButton *copyMailButton = nullptr;
    CommandLabel *mailLink = nullptr;
    QLabel *timingPaths = nullptr;
    QPushButton *okButton = nullptr;

    void openWebPage();
    void writeMail();
    // Puts the address a link shows on the clipboard.
    void copyAddress(const CommandLabel *link);
};

// Shows the About box centred over its owner, modally.
void ShowAboutBox(QWidget *owner, const DisplayTiming &display);
