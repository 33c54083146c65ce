#include "FolderDialog.h"

#include "rules/Paths.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Notes the first time the user scrolls, clicks or types in a tree.
class UserTouch : public QObject
{
public:
    explicit UserTouch(QTreeView *tree)
    {
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
    }
    bool happened = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            happened = true;
            break;
        default:
            break;
        }
        return false;
    }
};

QString FirstOrHome(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QDir::homePath();
}

} // namespace

QString SpecialDirPath(SpecialFolder dir)
{
    using enum SpecialFolder;
    switch (dir) {
    case sfNone:
    case sfDesktop:
    case sfDesktopDirectory:
        return FirstOrHome(QStandardPaths::DesktopLocation);
    case sfPersonal:
        return FirstOrHome(QStandardPaths::DocumentsLocation);
    case sfProgrmas:
    case sfStartMenu:
        return FirstOrHome(QStandardPaths::ApplicationsLocation);
    case sfFonts:
        return FirstOrHome(QStandardPaths::FontsLocation);
    case sfAppData:
        return FirstOrHome(QStandardPaths::GenericDataLocation);
    case sfTemplates: {
        const QString templates = QDir::home().filePath(QStringLiteral("Templates"));
        return QFileInfo(templates).isDir() ? templates : QDir::homePath();
    }
    default:
        return QDir::homePath();
    }
}

QString SpecialRootPath(SpecialFolder dir)
{
    using enum SpecialFolder;
    if (dir == sfNone || dir == sfDesktop || dir == sfDrives)
        return QDir::rootPath();
    return SpecialDirPath(dir);
}

QRect BrowseDialogRect(int left, int top, int width, int height, const QRect &screen)
{
    if (left == 0 && top == 0)
        return {(screen.width() - width) / 2, (screen.height() - height) / 2, width, height};
    return {left, top, width, height};
}

FolderDialog::FolderDialog(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
    setFormWidth(m_minWidth);
    setFormHeight(m_minHeight);
}

void FolderDialog::setFormWidth(int value)
{
    if (!m_dialog)
        m_formWidth = std::max(value, m_minWidth);
}

void FolderDialog::setFormHeight(int value)
{
    if (!m_dialog)
        m_formHeight = std::max(value, m_minHeight);
}

bool FolderDialog::Execute()
{
    m_displayName.clear();
    m_directory.clear();

    const auto folderPath = [](const QString &path, SpecialFolder special, bool root) {
        if (special == SpecialFolder::sfNone && !path.isEmpty() && QFileInfo(path).isDir())
            return QDir(path).absolutePath();
        return root ? SpecialRootPath(special) : SpecialDirPath(special);
    };
    const QString rootPath = folderPath(RootDir, RootSpecialDir, true);
    QString initPath = folderPath(InitDir, InitSpecialDir, false);
    if (!(initPath + u'/').startsWith(rootPath.endsWith(u'/') ? rootPath : rootPath + u'/'))
        initPath = rootPath;

    QDialog dialog(m_owner);
    dialog.setObjectName(QStringLiteral("plBrowseFolderDialog"));
    dialog.setWindowTitle(Caption.isEmpty() ? QStringLiteral("フォルダーの参照") : Caption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLabel(Title, &dialog);
    title->setWordWrap(true);
    title->setVisible(!Title.isEmpty());
    layout->addWidget(title);

    QFileSystemModel model;
    model.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives
                    | (Options.contains(BrowseOption::bifBrowseIncludeFiles) ? QDir::Files : QDir::Filter()));
    const QModelIndex rootIndex = model.setRootPath(rootPath);
    auto *tree = new QTreeView(&dialog);
    tree->setObjectName(QStringLiteral("FolderTree"));
    tree->setModel(&model);
    tree->setRootIndex(rootIndex);
    for (int col = 1; col < model.columnCount(); ++col)
        tree->hideColumn(col);
    tree->header()->hide();
    layout->addWidget(tree, 1);

    // The chosen folder as a path, which can also be typed or pasted.
    auto *pathEdit = new QLineEdit(&dialog);
    pathEdit->setObjectName(QStringLiteral("FolderPath"));
    pathEdit->setAccessibleName(QStringLiteral("フォルダー"));
    layout->addWidget(pathEdit);

    auto *status = new QLabel(&dialog);
    status->setVisible(Options.contains(BrowseOption::bifStatusText));
    layout->addWidget(status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *okButton = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);
    // The folder the dialog shows: the one chosen in the tree, against which
    // a typed relative path is read (never the program's working folder).
    QString shownFolder = initPath;
    const auto typedFolder = [&] { return AbsoluteFolderPath(shownFolder, pathEdit->text()); };
    const bool onlyFolders = Options.contains(BrowseOption::bifReturnOnlyFSDirs);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (onlyFolders && !QFileInfo(typedFolder()).isDir()) {
            status->setText(QStringLiteral("このフォルダーは見つかりません。"));
            status->setVisible(true);
            return;
        }
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const auto selectionChanged = [&](const QModelIndex &current) {
        const QString path = current.isValid() ? model.filePath(current) : QString();
        const bool isFolder = !path.isEmpty() && QFileInfo(path).isDir();
        okButton->setEnabled(isFolder || !Options.contains(BrowseOption::bifReturnOnlyFSDirs));
        if (OnSelectionChanged) {
            bool okEnabled = okButton->isEnabled();
            QString statusText;
            OnSelectionChanged(this, &dialog, path, statusText, okEnabled);
            okButton->setEnabled(okEnabled);
            status->setText(statusText);
        }
    };
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, &dialog,
            [&](const QModelIndex &current) {
                const QString path
                    = current.isValid() ? QDir::toNativeSeparators(model.filePath(current)) : QString();
                pathEdit->setText(path);
                if (current.isValid())
                    shownFolder = model.filePath(current);
                selectionChanged(current);
            });
    // The chosen folder in view: its parents expanded and its row in the
    // middle. The model lists and sorts folders as it goes, which moves rows.
    const auto reveal = [&] {
        const QModelIndex current = tree->currentIndex();
        if (!current.isValid())
            return;
        for (QModelIndex parent = current.parent(); parent.isValid() && parent != rootIndex;
             parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
    };
    // Until the user takes the tree in hand, every listing and sorting on the
    // way to the selection brings it back into view.
    UserTouch touched(tree);
    const auto follow = [&] {
        if (!touched.happened)
            reveal();
    };
    connect(&model, &QFileSystemModel::directoryLoaded, &dialog, follow);
    connect(&model, &QAbstractItemModel::layoutChanged, &dialog, follow);
    connect(pathEdit, &QLineEdit::textEdited, &dialog, [&] {
        const QString path = typedFolder();
        const bool isFolder = QFileInfo(path).isDir();
        okButton->setEnabled(isFolder || !onlyFolders);
        if (const QModelIndex typedIndex = model.index(path); isFolder && typedIndex.isValid()) {
            const QSignalBlocker quiet(tree->selectionModel());
            tree->setCurrentIndex(typedIndex);
            reveal();
        }
    });

    m_dialog = &dialog;
    const QModelIndex initIndex = model.index(initPath);
    if (initIndex.isValid()) {
        tree->setCurrentIndex(initIndex);
        reveal();
    } else {
        selectionChanged({});
    }

    dialog.adjustSize();
    m_minWidth = std::max(dialog.width(), 1);
    m_minHeight = std::max(dialog.height(), 1);
    if (OnShow)
        OnShow(this);
    if (!Options.contains(BrowseOption::bifNewDialogStyle)) {
        m_formWidth = std::max(m_formWidth, m_minWidth);
        m_formHeight = std::max(m_formHeight, m_minHeight);
        const QScreen *screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
        const QRect rect = BrowseDialogRect(FormLeft, FormTop, m_formWidth, m_formHeight,
                                            screen ? screen->geometry() : QRect(0, 0, 1024, 768));
        dialog.resize(rect.size());
        dialog.move(rect.topLeft());
    }

    pathEdit->setFocus();
    pathEdit->selectAll();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The place is the frame's, the size the dialog's own, as move() and
    // resize() take them when the dialog opens again.
    FormLeft = dialog.frameGeometry().left();
    FormTop = dialog.frameGeometry().top();
    m_formHeight = dialog.height();
    m_formWidth = dialog.width();
    m_dialog = nullptr;

    if (!chosen)
        return false;
    const QString path = typedFolder();
    if (pathEdit->text().isEmpty() || (onlyFolders && !QFileInfo(path).isDir()))
        return false;
    m_directory = QDir::toNativeSeparators(path);
    m_displayName = QFileInfo(path).fileName();
    return true;
}
