/*
 * Runs the subject entry as one modal call: RunSubjectEntry() builds a TfName on the stack, shows
 * it and reports whether OK closed it. The entry itself goes into the shared variables GradeText,
 * StudentName and StudentNo, which BitBtn1Click() writes, so it outlives the dialog. The grade and
 * RosterDir together lead to a roster file, and ComboBoxChange() sets the fields up according to
 * whether that file exists. AllowClose carries the verdict on the name from BitBtn1Click() to
 * FormCloseQuery().
 */
#include "name.h"

#include "app/runstate.h"
#include "common/fonts.h"
#include "common/messages.h"
#include "results/table.h"
#include "subject/plFileDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Set only while RunSubjectEntry() shows its dialog and null otherwise. ComboBoxChange() compares
// it with this to learn whether construction is over.
QPointer<TfName> fName;

bool HasName(const QString &text)
{
    // Works on a copy, so the caller's text keeps its blanks. A half-width blank followed by a
    // full-width one leaves nothing and gives false; "山 田" leaves "山田" and gives true.
    QString rest = text;
    rest.remove(u' ');
    rest.remove(u'\u3000');
    return !rest.isEmpty();
}

TfName::TfName(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fName"));
    setWindowTitle(QStringLiteral("氏名入力"));
    setFixedSize(217, 102);
    setFont(UiFont(FontGothicP, 12));
    const QFont field = UiFont(FontGothicP, 16);
    const QFont caption = UiFont(FontGothicP, 16, true, true);

    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(true);
    ComboBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox->addItems({QStringLiteral("１年"), QStringLiteral("２年"), QStringLiteral("３年"), OtherGrade});
    ComboBox->setGeometry(8, 8, 73, 24);
    ComboBox->setFont(field);
    ComboBox->setAccessibleName(QStringLiteral("学年"));

    Label1 = new QLabel(QStringLiteral("４桁番号"), this);
    Label1->setGeometry(88, 12, 63, 16);
    Label1->setFont(caption);

    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    // The places are optional digits, so the field may be left with fewer than four; the unfilled
    // ones appear as underscores in the displayText() that numberValue() reads.
    MaskEdit1->setInputMask(QStringLiteral("0000;_"));
    MaskEdit1->setGeometry(160, 8, 49, 24);
    MaskEdit1->setFont(field);
    MaskEdit1->setToolTip(QStringLiteral("学年＋出席番号"));
    MaskEdit1->setAccessibleName(QStringLiteral("４桁番号"));
    Label1->setBuddy(MaskEdit1);

    Label2 = new QLabel(QStringLiteral("氏名"), this);
    Label2->setGeometry(8, 46, 34, 16);
    Label2->setFont(caption);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(48, 40, 161, 24);
    Edit1->setFont(field);
    Edit1->setReadOnly(true);
    Edit1->setToolTip(QStringLiteral("「その他」、名簿が無い時、氏名を直接入力する"));
    Edit1->setAccessibleName(QStringLiteral("氏名"));
    Label2->setBuddy(Edit1);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(71, 72, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(184, 72, 25, 25);
    SpeedButton1->setIcon(QIcon(QStringLiteral(":/pictures/folder.svg")));
    SpeedButton1->setIconSize(QSize(16, 16));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolTip(QStringLiteral("名簿フォルダー設定"));
    SpeedButton1->setAccessibleName(QStringLiteral("名簿フォルダー設定"));

    setTabOrder(ComboBox, MaskEdit1);
    setTabOrder(MaskEdit1, Edit1);
    setTabOrder(Edit1, BitBtn1);

    // The chooser is a child of the dialog and is released with it, so its settings last for one
    // subject entry.
    plBrowseFolder1 = new TplBrowseFolder(this);
    plBrowseFolder1->RootSpecialDir = TplBFSpecialDir::sfDesktop;
    plBrowseFolder1->InitSpecialDir = TplBFSpecialDir::sfNone;
    plBrowseFolder1->Options = {TplBrowseOption::bifReturnOnlyFSDirs};
    plBrowseFolder1->setFormWidth(371);
    plBrowseFolder1->setFormHeight(311);

    // Has to come after all the widgets exist, since it reads and changes them, and before the
    // connections, so that setting the first grade does not run ComboBoxChange() twice.
    FormCreate();
    connect(ComboBox, &QComboBox::editTextChanged, this, &TfName::ComboBoxChange);
    connect(MaskEdit1, &QLineEdit::textChanged, this, &TfName::MaskEdit1Change);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        if (FormCloseQuery())
            done(QDialog::Accepted);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TfName::SpeedButton1Click);
}

void TfName::FormCreate()
{
    // Index 1 is ２年, the second of the four entries added above.
    ComboBox->setCurrentIndex(1);
    ComboBoxChange();
    AllowClose = true;
}

int TfName::numberValue() const
{
    return NumberFieldValue(MaskEdit1->displayText());
}

void TfName::ComboBoxChange()
{
    const QString grade = ComboBox->currentText();
    bool exists = false;
    // Without a file name for the grade, exists stays false and the pupil's name is typed, just as
    // when the named file is not there.
    if (const auto file = RosterFileName(RosterDir, grade)) {
        RosterFile = *file;
        exists = RosterFileExists(RosterFile);
    }
    Label1->setVisible(exists);
    MaskEdit1->setVisible(exists);
    Edit1->setReadOnly(exists);
    if (exists) {
        // A load that fails has already told the user why; the fields are then left as they are
        // and the focus is not moved.
        if (!LoadRoster())
            return;
        MaskEdit1->clear();
        Edit1->clear();
    }
    // False during construction, because RunSubjectEntry() sets fName only once the constructor
    // has returned. The first focus is then given by showEvent().
    if (fName == this)
        applyFocusRules();
}

bool TfName::LoadRoster()
{
    RosterLoad load = LoadRosterFile(RosterFile);
    switch (load.status) {
    case RosterStatus::NotCsv:
        ShowNotice(NotCsvMessage, this);
        return false;
    case RosterStatus::ReadError:
        ShowErrorBox(QStringLiteral("名簿ファイルを読み込めません（%1）: %2")
                         .arg(QDir::toNativeSeparators(RosterFile), load.error),
                     this);
        return false;
    case RosterStatus::Loaded:
        break;
    }
    // The count and the entries are taken over together and only after a successful load, so both
    // describe the same file.
    RosterCount = load.count;
    Roster = std::move(load.entries);
    return true;
}

void TfName::MaskEdit1Change()
{
    const int value = numberValue();
    if (value == 0) {
        Edit1->clear();
        return;
    }
    if (const auto name = LookupName(Roster, value))
        Edit1->setText(*name);
}

// Runs on each press of OK, before the closing question, so the shared variables and the caption
// take the entry even when an empty name then keeps the dialog open.
void TfName::BitBtn1Click()
{
    GradeText = ComboBox->currentText();
    StudentName = TrimControl(Edit1->text());
    // The number field is hidden when there is no roster, and the subject then gets 0 whatever
    // digits the field still holds.
    StudentNo = MaskEdit1->isVisibleTo(this) ? numberValue() : 0;
    AllowClose = HasName(StudentName);
    SetSubjectCaption();
}

bool TfName::FormCloseQuery()
{
    const bool canClose = AllowClose;
    // Reset at once, so a refused OK blocks just that attempt: the next use of the close button
    // finds true and ends the dialog as cancelled.
    AllowClose = true;
    if (!canClose) {
        Beep();
        applyFocusRules();
    }
    return canClose;
}

void TfName::applyFocusRules()
{
    // With a roster, the cursor goes to the first digit place; without one, the name field is
    // emptied and takes the focus.
    if (MaskEdit1->isVisibleTo(this)) {
        MaskEdit1->setFocus();
        MaskEdit1->setCursorPosition(0);
    } else {
        Edit1->clear();
        Edit1->setFocus();
    }
}

void TfName::SpeedButton1Click()
{
    plBrowseFolder1->InitDir = RosterDir;
    if (!plBrowseFolder1->Execute())
        return;
    // RosterDir is replaced only after the chooser was confirmed, and before ComboBoxChange(),
    // which looks for the current grade's file in it.
    RosterDir = IncludeBackslash(plBrowseFolder1->Directory());
    ComboBoxChange();
}

void TfName::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyFocusRules();
}

void TfName::closeEvent(QCloseEvent *event)
{
    // Asked twice for one click, since QDialog::closeEvent() calls the overridden reject(). The
    // second answer is true because the first call reset AllowClose.
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TfName::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

bool RunSubjectEntry()
{
    TfName dialog;
    // Set after construction and before exec(), so that grade changes made by the user move the
    // focus while the one in FormCreate() does not.
    fName = &dialog;
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Cleared while the dialog still exists, so fName no longer names it when its destructor runs.
    fName = nullptr;
    return confirmed;
}
