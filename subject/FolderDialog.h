#pragma once
// The folder chooser: a tree of the file system's folders, the chosen
// folder's path (which can also be typed or pasted, relative to the folder
// shown), and a window that opens again where and as large as the user left
// it.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class FolderTree;
class QLabel;
class QLineEdit;
class QPushButton;

// The window's place when it opens: where it was left, or centred on the
// screen while it has not been placed yet (the place is the origin).
QRect FolderDialogRect(QPoint place, QSize size, const QRect &screen);

class FolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FolderDialog(QWidget *parent = nullptr);

    // The folder shown and selected when the dialog opens; the desktop (or
    // the home folder) when it is not a folder.
    void setStartFolder(const QString &path);
    // The line above the tree saying what to choose; none when empty.
    void setPrompt(const QString &text);
    // The folder of the last accepted showing, with native separators and no
    // final separator; empty after a cancelled one.
    QString selectedFolder() const { return m_selected; }

public slots:
    int exec() override;
    // Closes only on a folder that exists, otherwise says it was not found.
    void accept() override;

private:
    QString openingFolder() const;
    QString typedFolder() const;
    void showSelectedFolder(const QString &path);
    void followTypedPath();
    void placeWindow();

    FolderTree *m_tree;
    QLabel *m_prompt;
    QLineEdit *m_pathEdit;
    QLabel *m_status;
    QPushButton *m_okButton;
    QString m_startFolder;
    // The folder the dialog shows, against which a typed relative path is
    // read (never the program's working folder).
    QString m_shownFolder;
    QString m_selected;
    // Where and how large the user left the window; its frame's place and
    // its own size, as move() and resize() take them.
    QPoint m_place;
    QSize m_size{371, 311};
};
