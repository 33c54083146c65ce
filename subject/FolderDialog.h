#pragma once
// The folder chooser: a tree of the file system's folders, the chosen
// folder's path (which can also be typed or pasted, relative to the folder
// shown), and a window that opens again where and as large as the user left
// it. Whether a path is a folder is asked off the window thread (a share
// may hang): the dialog answers meanwhile, and says which folder does not
// answer when the wait is too long.

#include "rules/ShareWatch.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class FolderCalls;
class FolderTree;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The window's place when it opens: where it was left, or centred on the
// screen while it has not been placed yet (the place is the origin).
QRect FolderDialogRect(QPoint place, QSize size, const QRect &screen);

class FolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FolderDialog(FolderCalls &calls, QWidget *parent = nullptr);

    // The folder shown and selected when the dialog opens; orElse when it is
    // not a folder, then the desktop (or the home folder).
    void setStartFolder(const QString &path, const QString &orElse = QString());
    // The line above the tree saying what to choose; none when empty.
    void setPrompt(const QString &text);
    // The folder of the last accepted showing, with native separators and no
    // final separator; empty after a cancelled one.
    QString selectedFolder() const { return m_selected; }
    // No question about a folder waits for its answer, nor a typed path to
    // be asked about.
    bool folderAnswered() const;

public slots:
    int exec() override;
    // Closes only on a folder that exists, otherwise says it was not found.
    void accept() override;

private:
    static QString homeFolder();
    // Opens at the first of the folders that is one.
    void openAtFirstFolder(const QStringList &candidates);
    void showFolder(const QString &path);
    QString typedFolder() const;
    void showSelectedFolder(const QString &path);
    void followTypedPath();
    void placeWindow();
    // Asks off the window thread whether path is a folder; then runs with
    // the answer if it is still the one waited for.
    void askIsFolder(const QString &path, std::function<void(bool)> then);
    void tellNotAnswering();
    void showStatus(const QString &text);

    FolderCalls &m_calls;
    ShareWatch m_watch;
    QElapsedTimer m_clock;
    QTimer *m_limit;
    QTimer *m_typing;
    FolderTree *m_tree;
    QLabel *m_prompt;
    QLineEdit *m_pathEdit;
    QLabel *m_status;
    QPushButton *m_okButton;
    QStringList m_startFolders;
    // The folder the dialog shows, against which a typed relative path is
    // read (never the program's working folder).
    QString m_shownFolder;
    QString m_selected;
    // Where and how large the user left the window; its frame's place and
    // its own size, as move() and resize() take them.
    QPoint m_place;
    QSize m_size{371, 311};
};
