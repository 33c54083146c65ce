#include "FolderTree.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalBlocker>

FolderTree::FolderTree(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("FolderTree"));
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Watching a folder is set up on the window thread, where a share that
    // hangs would hold it; the listing itself runs on the model's thread.
    m_model->setOption(QFileSystemModel::DontWatchForChanges);
    m_root = m_model->setRootPath(QDir::rootPath());
    setModel(m_model);
    setRootIndex(m_root);
    for (int col = 1; col < m_model->columnCount(); ++col)
        hideColumn(col);
    header()->hide();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        emit folderSelected(current.isValid() ? m_model->filePath(current) : QString());
    });
    // The model lists and sorts folders as it goes, which moves rows: until
    // the user takes the tree in hand, each time brings the selection back.
    const auto follow = [this] {
        if (!m_touched)
            reveal();
    };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, follow);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, follow);
}

void FolderTree::selectFolder(const QString &path)
{
    m_touched = false;
    const QModelIndex index = path.isEmpty() ? QModelIndex() : m_model->index(path);
    // Setting the index that is already current makes the selection model emit no currentChanged,
    // so the path is announced by hand here.
    if (index == currentIndex())
        emit folderSelected(index.isValid() ? m_model->filePath(index) : QString());
    else
        setCurrentIndex(index);
    reveal();
}

void FolderTree::showTypedFolder(const QString &path)
{
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    // Keeps currentChanged from reaching the constructor's lambda, which would emit
    // folderSelected.
    const QSignalBlocker quiet(selectionModel());
    setCurrentIndex(index);
    reveal();
}

// The selected folder in view: its parents expanded and its row in the middle.
void FolderTree::reveal()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Stops at m_root, which is the view's root index and so has no row to expand.
    for (QModelIndex parent = current.parent(); parent.isValid() && parent != m_root;
         parent = parent.parent())
        expand(parent);
    scrollTo(current, QAbstractItemView::PositionAtCenter);
}

bool FolderTree::event(QEvent *event)
{
    // Key presses arrive here; mouse presses and wheel turns go to the viewport and reach
    // noteTouch() through viewportEvent().
    noteTouch(event);
    return QTreeView::event(event);
}

bool FolderTree::viewportEvent(QEvent *event)
{
    noteTouch(event);
    return QTreeView::viewportEvent(event);
}

void FolderTree::noteTouch(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_touched = true;
        break;
    default:
        break;
    }
}
