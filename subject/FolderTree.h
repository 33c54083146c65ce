#pragma once
// The folder chooser's tree: every folder from the file system's root, by
// name only. The selected folder stays in view while the folders on its way
// are listed and sorted, until the user takes the tree in hand. A folder
// made elsewhere after its parent was listed is not in the tree, but can be
// typed.

#include <QTreeView>

class QFileSystemModel;

class FolderTree : public QTreeView
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget *parent = nullptr);

    // Selects the folder (none when it is not one in the tree), brings it into
    // view and follows it again; says folderSelected also when it was selected.
    void selectFolder(const QString &path);
    // Selects a folder the user typed, if it is one in the tree, without
    // saying folderSelected: the typed text stays as it was typed.
    void showTypedFolder(const QString &path);

signals:
    // The selected folder's path with '/' separators; empty when none is.
    void folderSelected(const QString &path);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void noteTouch(const QEvent *event);
    void reveal();

    QFileSystemModel *m_model;
    QPersistentModelIndex m_root;
    bool m_touched = false;
};
