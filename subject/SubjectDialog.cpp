/*
 * Lets the user enter one subject and writes it into the Session it was given. A change of grade
 * picks the roster file, and whether that file exists decides if the number field is shown and
 * drives a name lookup, or if the name field is open for typing. OK first stores the entry and
 * then asks mayClose(), which the close button and reject() ask too; storeSubject() leaves its
 * verdict in m_allowClose for that question. Choosing another roster folder goes back through
 * gradeChanged().
 */
#include "SubjectDialog.h"

#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "rules/FolderPath.h"
#include "rules/Session.h"
#include "rules/TextCleaning.h"
#include "subject/FolderDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

bool HasName(const QString &text)
{
    QString rest = text;
    rest.remove(u' ');
    rest.remove(u'\u3000');
    return !rest.isEmpty();
}

SubjectDialog::SubjectDialog(Session &session, MessageBoxes &messages, QWidget *parent)
    : NoEscapeDialog(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("subjectEntry"));
    setWindowTitle(tr("氏名入力"));
    setFixedSize(217, 102);
    setFont(UiFont(FontGothicP, 12));
    const QFont field = UiFont(FontGothicP, 16);
    const QFont caption = UiFont(FontGothicP, 16, true, true);

    gradeBox = new QComboBox(this);
    gradeBox->setObjectName(QStringLiteral("gradeBox"));
    gradeBox->setEditable(true);
    gradeBox->setInsertPolicy(QComboBox::NoInsert);
    // The grades are shown as they are stored; which has a roster is the
    // stored grade's rule (RosterFileName).
    gradeBox->addItems(ListedGrades);
    gradeBox->addItem(OtherGrade);
    gradeBox->setGeometry(8, 8, 73, 24);
    gradeBox->setFont(field);
    gradeBox->setAccessibleName(tr("学年"));

    numberLabel = new QLabel(tr("４桁番号"), this);
    numberLabel->setGeometry(88, 12, 63, 16);
    numberLabel->setFont(caption);

    numberField = new QLineEdit(this);
    numberField->setObjectName(QStringLiteral("numberField"));
    // Takes up to four digits and shows each unfilled place as an underscore. numberValue() reads
    // displayText(), which keeps those underscores in place, where text() would leave them out.
    numberField->setInputMask(QStringLiteral("0000;_"));
    numberField->setGeometry(160, 8, 49, 24);
    numberField->setFont(field);
    numberField->setToolTip(tr("学年＋出席番号"));
    numberField->setAccessibleName(tr("４桁番号"));
    numberLabel->setBuddy(numberField);

    nameLabel = new QLabel(tr("氏名"), this);
    nameLabel->setGeometry(8, 46, 34, 16);
    nameLabel->setFont(caption);

    nameField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("nameField"));
    nameField->setGeometry(48, 40, 161, 24);
    nameField->setFont(field);
    nameField->setReadOnly(true);
    nameField->setToolTip(tr("「その他」、名簿が無い時、氏名を直接入力する"));
    nameField->setAccessibleName(tr("氏名"));
    nameLabel->setBuddy(nameField);

    okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(71, 72, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);

    folderButton = new QToolButton(this);
    folderButton->setObjectName(QStringLiteral("folderButton"));
    folderButton->setGeometry(184, 72, 25, 25);
    folderButton->setIcon(QIcon(QStringLiteral(":/pictures/folder.svg")));
    folderButton->setIconSize(QSize(16, 16));
    folderButton->setFocusPolicy(Qt::NoFocus);
    folderButton->setAutoRaise(true);
    folderButton->setToolTip(tr("名簿フォルダー設定"));
    folderButton->setAccessibleName(tr("名簿フォルダー設定"));

    setTabOrder(gradeBox, numberField);
    setTabOrder(numberField, nameField);
    setTabOrder(nameField, okButton);

    // The second entry is chosen before any signal is connected, so gradeChanged() has to be
    // called by hand and runs just once. m_constructed is still false then, which leaves the focus
    // to showEvent().
    gradeBox->setCurrentIndex(1);
    gradeChanged();
    m_allowClose = true;
    m_constructed = true;
    connect(gradeBox, &QComboBox::editTextChanged, this, &SubjectDialog::gradeChanged);
    connect(numberField, &QLineEdit::textChanged, this, &SubjectDialog::numberChanged);
    // The order matters: storeSubject() sets m_allowClose from the name just entered, and
    // mayClose() reads and resets it. Asked the other way round, mayClose() would judge by an
    // earlier state of the flag.
    connect(okButton, &QPushButton::clicked, this, [this] {
        storeSubject();
        if (mayClose())
            done(QDialog::Accepted);
    });
    connect(folderButton, &QToolButton::clicked, this, &SubjectDialog::chooseRosterFolder);
}

int SubjectDialog::numberValue() const
{
    return NumberFieldValue(numberField->displayText());
}

// Switches the dialog between its two ways of entry. A grade for which RosterFileName() gives no
// file is treated like one whose file does not exist: the number field is hidden and the name can
// be typed. When the file exists, the name field is read-only and gets its text from
// numberChanged().
void SubjectDialog::gradeChanged()
{
    bool exists = false;
    if (const auto file = RosterFileName(m_session.rosterDir, gradeBox->currentText())) {
        m_rosterFile = *file;
        exists = RosterFileExists(m_rosterFile);
    }
    numberLabel->setVisible(exists);
    numberField->setVisible(exists);
    nameField->setReadOnly(exists);
    if (exists) {
        if (!loadRoster())
            return;
        // Clearing a number field that is already empty emits no textChanged, so the name is
        // cleared by its own call and not left to numberChanged().
        numberField->clear();
        nameField->clear();
    }
    if (m_constructed)
        applyFocusRules();
}

// The first three problems explain themselves and return at once. The others add the system's
// reason in brackets when there is one: CannotOpen with the reason "X" gives 開けません（X）, and without
// a reason just 開けません.
QString SubjectDialog::problemText(const RosterLoad &load)
{
    QString text;
    switch (load.problem) {
    case RosterProblem::Missing:
        return tr("ファイルがありません");
    case RosterProblem::NotAFile:
        return tr("ふつうのファイルではありません");
    case RosterProblem::NotPermitted:
        return tr("読み取りが許可されていません");
    case RosterProblem::CannotOpen:
        text = tr("開けません");
        break;
    case RosterProblem::ReadFailed:
    case RosterProblem::None:
        text = tr("読み取り中にエラーが起きました");
        break;
    }
    return load.systemReason.isEmpty() ? text : tr("%1（%2）").arg(text, load.systemReason);
}

bool SubjectDialog::loadRoster()
{
    RosterLoad load = LoadRosterFile(m_rosterFile);
    switch (load.status) {
    case RosterStatus::NotCsv:
        m_messages.showNotice(tr("この名簿ファイルは、CSVファイルではありません。"), this);
        return false;
    case RosterStatus::ReadError:
        m_messages.showError(tr("名簿ファイルを読み込めません（%1）: %2")
                                 .arg(QDir::toNativeSeparators(m_rosterFile), problemText(load)),
                             this);
        return false;
    case RosterStatus::Loaded:
        break;
    }
    // Reached only for a loaded file, so a failed load never replaces the entries held so far.
    m_roster = std::move(load.entries);
    return true;
}

void SubjectDialog::numberChanged()
{
    const int value = numberValue();
    // Zero stands for no usable number, so a name found for an earlier number must not stay in the
    // field.
    if (value == 0) {
        nameField->clear();
        return;
    }
    if (const auto name = LookupName(m_roster, value))
        nameField->setText(*name);
}

void SubjectDialog::storeSubject()
{
    Subject &subject = m_session.subject;
    subject.gradeText = gradeBox->currentText();
    subject.studentName = TrimControl(nameField->text());
    // isVisibleTo(this) tells whether the field is hidden within the dialog, whether or not the
    // dialog itself is on screen. A subject entered without a roster gets the number 0.
    subject.studentNo = numberField->isVisibleTo(this) ? numberValue() : 0;
    m_allowClose = HasName(subject.studentName);
    emit subjectEntered();
}

// A refusal holds for one question only, because the flag is set back to true before returning.
// With an empty name, OK sets it to false, so the dialog beeps and stays; pressing the close
// button next finds it true and closes without a name.
bool SubjectDialog::mayClose()
{
    const bool canClose = m_allowClose;
    m_allowClose = true;
    if (!canClose) {
        m_messages.beep();
        applyFocusRules();
    }
    return canClose;
}

void SubjectDialog::applyFocusRules()
{
    if (numberField->isVisibleTo(this)) {
        numberField->setFocus();
        numberField->setCursorPosition(0);
    } else {
        // A name that is typed starts from an empty field, both when the dialog is shown and after
        // a refusal, so blanks that were refused do not remain in it.
        nameField->clear();
        nameField->setFocus();
    }
}

void SubjectDialog::chooseRosterFolder()
{
    // Made on first use and kept, so that it opens again where it was left.
    if (!m_folderDialog)
        m_folderDialog = new FolderDialog(this);
    m_folderDialog->setStartFolder(m_session.rosterDir);
    if (m_folderDialog->exec() != QDialog::Accepted)
        return;
    // selectedFolder() comes without a final separator, while the session keeps its roster folder
    // with one.
    m_session.rosterDir = WithTrailingSeparator(m_folderDialog->selectedFolder());
    emit rosterFolderChosen();
    // Must follow the assignment to rosterDir, from which gradeChanged() works out the file. The
    // grade text has not changed, so no signal would bring the new folder's roster in.
    gradeChanged();
}

void SubjectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyFocusRules();
}

void SubjectDialog::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent() calls the virtual reject(), so mayClose() is asked a second time for
    // one click. That passes, because the first call has left m_allowClose true.
    if (mayClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void SubjectDialog::reject()
{
    if (mayClose())
        QDialog::reject();
}
