#pragma once
// The roster folder chooser: configured like a control, shown by Execute,
// and remembering where and how large the user left its window.

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <set>

class QDialog;
class QWidget;

enum class SpecialFolder {
    sfNone,
    sfDesktop,
    sfProgrmas,
    sfControls,
    sfPritners,
    sfPersonal,
    sfFavorites,
    sfStartup,
    sfRecent,
    sfSendTo,
    sfBitBucket,
    sfStartMenu,
    sfDesktopDirectory,
    sfDrives,
    sfNetWork,
    sfNetHood,
    sfFonts,
    sfTemplates,
    sfAppData,
    sfPrintHood,
};

enum class BrowseOption {
    bifReturnOnlyFSDirs,
    bifDontGoBelowDomain,
    bifReturnFSAncestors,
    bifBrowseForComputer,
    bifBrowseForPrinter,
    bifBrowseIncludeFiles,
    bifStatusText,
    bifNewDialogStyle,
    bifNonNewFolderButton,
};
using BrowseOptions = std::set<BrowseOption>;

// The folder a special folder stands for here (XDG places; the home folder
// where this platform has no such place).
QString SpecialDirPath(SpecialFolder dir);
// As the root of the tree: the desktop, the drives and none stand for the
// whole file system, as they contain every drive on Windows.
QString SpecialRootPath(SpecialFolder dir);

// The window's place when it opens: centred when left and top are both 0.
QRect BrowseDialogRect(int left, int top, int width, int height, const QRect &screen);

class FolderDialog : public QObject
{
    Q_OBJECT
public:
    using BrowseEvent = std::function<void(FolderDialog *sender)>;
    using BrowseChangeEvent = std::function<void(FolderDialog *sender, QDialog *wnd, const QString &directory,
                                                 QString &statusText, bool &okBtnEnabled)>;

    explicit FolderDialog(QWidget *owner);

    QString RootDir;
    SpecialFolder RootSpecialDir = SpecialFolder::sfDesktop;
    QString InitDir;
    SpecialFolder InitSpecialDir = SpecialFolder::sfNone;
    BrowseOptions Options{BrowseOption::bifReturnOnlyFSDirs};
    QString Title;
    QString Caption;
    int FormLeft = 0;
    int FormTop = 0;
    BrowseEvent OnShow;
    BrowseChangeEvent OnSelectionChanged;

    int FormWidth() const { return m_formWidth; }
    int FormHeight() const { return m_formHeight; }
    void setFormWidth(int value);
    void setFormHeight(int value);
    int MinWidth() const { return m_minWidth; }
    int MinHeight() const { return m_minHeight; }

    QString Directory() const { return m_directory; }
    QString DisplayName() const { return m_displayName; }
    QDialog *DialogWnd() const { return m_dialog; }

    bool Execute();

private:
    QWidget *m_owner;
    QDialog *m_dialog = nullptr;
    int m_formWidth = 371;
    int m_formHeight = 311;
    int m_minWidth = 371;
    int m_minHeight = 311;
    QString m_directory;
    QString m_displayName;
};
