/*
 * Lets the user choose a folder from a tree or by typing its path, the two kept in step. A choice
 * in the tree fills the path box and becomes the base for relative paths; typing moves the tree
 * once the text names an existing folder. OK takes what the path box holds, not the tree's
 * selection. Each exec() starts with no selection but reuses the place and size the window had
 * when last closed.
 */
#include "FolderDialog.h"

#include "rules/FolderPath.h"
#include "subject/FolderTree.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

QRect FolderDialogRect(QPoint place, QSize size, const QRect &screen)
{
    // A null place, (0, 0), means centring: 400 x 300 on a 1024 x 768 screen goes to (312, 234).
    if (place.isNull())
        return {(screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2, size.width(),
                size.height()};
    return {place, size};
}

FolderDialog::FolderDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("folderDialog"));
    setWindowTitle(tr("フォルダーの参照"));
    auto *layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    m_prompt->setVisible(false);
    layout->addWidget(m_prompt);

    m_tree = new FolderTree(this);
    layout->addWidget(m_tree, 1);

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("FolderPath"));
    m_pathEdit->setAccessibleName(tr("フォルダー"));
    layout->addWidget(m_pathEdit);

    m_status = new QLabel(this);
    m_status->setVisible(false);
    layout->addWidget(m_status);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &FolderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FolderDialog::reject);
    connect(m_tree, &FolderTree::folderSelected, this, &FolderDialog::showSelectedFolder);
    // textEdited fires for the user's typing only, so the setText() in showSelectedFolder does not
    // come back here as a typed path.
    connect(m_pathEdit, &QLineEdit::textEdited, this, &FolderDialog::followTypedPath);
}

void FolderDialog::setStartFolder(const QString &path)
{
    m_startFolder = path;
}

void FolderDialog::setPrompt(const QString &text)
{
    m_prompt->setText(text);
    m_prompt->setVisible(!text.isEmpty());
}

int FolderDialog::exec()
{
    // Cleared first, so that after Cancel no earlier choice is left.
    m_selected.clear();
    m_status->clear();
    m_status->setVisible(false);
    m_shownFolder = openingFolder();
    m_tree->selectFolder(m_shownFolder);
    placeWindow();
    m_pathEdit->setFocus();
    m_pathEdit->selectAll();
    const int result = QDialog::exec();
    // move() places the frame while resize() sets the size without it, so the two are remembered
    // in those same terms for placeWindow().
    m_place = frameGeometry().topLeft();
    m_size = size();
    return result;
}

void FolderDialog::accept()
{
    const QString folder = typedFolder();
    // Checked again here, as the folder may have gone since OK was enabled. Returning without
    // QDialog::accept() keeps the dialog open for another try.
    if (!QFileInfo(folder).isDir()) {
        m_status->setText(tr("このフォルダーは見つかりません。"));
        m_status->setVisible(true);
        return;
    }
    m_selected = QDir::toNativeSeparators(folder);
    QDialog::accept();
}

QString FolderDialog::openingFolder() const
{
    if (!m_startFolder.isEmpty() && QFileInfo(m_startFolder).isDir())
        return QDir(m_startFolder).absolutePath();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The home folder serves when there is no desktop folder.
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString FolderDialog::typedFolder() const
{
    return AbsoluteFolderPath(m_shownFolder, m_pathEdit->text());
}

void FolderDialog::showSelectedFolder(const QString &path)
{
    m_pathEdit->setText(QDir::toNativeSeparators(path));
    // An empty path keeps the previous base for relative typing.
    if (!path.isEmpty())
        m_shownFolder = path;
    m_okButton->setEnabled(!path.isEmpty() && QFileInfo(path).isDir());
}

void FolderDialog::followTypedPath()
{
    const QString path = typedFolder();
    const bool isFolder = QFileInfo(path).isDir();
    m_okButton->setEnabled(isFolder);
    // A half-typed path leaves the tree where it is.
    if (isFolder)
        m_tree->showTypedFolder(path);
}

void FolderDialog::placeWindow()
{
    // Never smaller than its contents need.
    adjustSize();
    // Width and height grow separately: a remembered 300 x 500 with contents needing 400 x 350
    // gives 400 x 500.
    const QSize size = m_size.expandedTo(this->size().expandedTo(QSize(1, 1)));
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect rect = FolderDialogRect(m_place, size, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    resize(rect.size());
    move(rect.topLeft());
}
