#include "SubjectDialog.h"

#include "common/DrawingIcon.h"
#include "common/Fonts.h"
#include "common/MessageBoxes.h"
#include "rules/FolderCalls.h"
#include "rules/FolderPath.h"
#include "rules/Session.h"
#include "rules/TextCleaning.h"
#include "subject/FolderDialog.h"
#include "subject/NumberField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace {

// How much of a roster's bad line the message shows.
constexpr qsizetype ShownLineLength = 40;

// Keeps a field's text on one line as it is typed or pasted, the cursor
// after the same characters. True when it changed the text: the field's
// change signals have then run again with the one line.
bool KeepOneLine(QLineEdit *field)
{
    const QString text = field->text();
    const QString line = OneLine(text);
    if (line == text)
        return false;
    const qsizetype cursor = OneLine(text.left(field->cursorPosition())).size();
    field->setText(line);
    field->setCursorPosition(int(cursor));
    return true;
}

// A line of a file on one line of a message, cut when long.
QString ShownLine(const QString &text)
{
    QString line = OneLine(text);
    if (line.size() <= ShownLineLength)
        return line;
    qsizetype end = ShownLineLength;
    if (line[end - 1].isHighSurrogate())
        --end;
    return line.first(end) + u'…';
}

} // namespace

bool HasName(const QString &text)
{
    QString rest = text;
    rest.remove(u' ');
    rest.remove(u'\u3000');
    return !rest.isEmpty();
}

SubjectDialog::SubjectDialog(Session &session, MessageBoxes &messages, FolderCalls &calls, QWidget *parent)
    : NoEscapeDialog(parent,
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
    , m_messages(messages)
    , m_calls(calls)
    , m_rosterWatch(calls.limitMs())
    , m_rosterLimit(new QTimer(this))
{
    m_clock.start();
    m_rosterLimit->setSingleShot(true);
    connect(m_rosterLimit, &QTimer::timeout, this, &SubjectDialog::tellRosterFolderSilent);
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
    gradeBox->setGeometry(8, 8, 73, 24);
    gradeBox->setFont(field);
    gradeBox->setAccessibleName(tr("学年"));

    numberLabel = new QLabel(tr("４桁番号"), this);
    numberLabel->setGeometry(88, 12, 63, 16);
    numberLabel->setFont(caption);

    numberField = new NumberField(this);
    numberField->setObjectName(QStringLiteral("numberField"));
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

    // Our own tick: the style's icon is looked up in the desktop's icon theme
    // and read through every image format plugin, a third of the start's
    // own time.
    okButton = new QPushButton(DrawingIcon(QStringLiteral("ok")), QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(71, 72, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);

    folderButton = new QToolButton(this);
    folderButton->setObjectName(QStringLiteral("folderButton"));
    folderButton->setGeometry(184, 72, 25, 25);
    folderButton->setIcon(DrawingIcon(QStringLiteral("folder")));
    folderButton->setIconSize(QSize(16, 16));
    folderButton->setFocusPolicy(Qt::NoFocus);
    folderButton->setAutoRaise(true);
    folderButton->setToolTip(tr("名簿フォルダー設定"));
    folderButton->setAccessibleName(tr("名簿フォルダー設定"));

    setTabOrder(gradeBox, numberField);
    setTabOrder(numberField, nameField);
    setTabOrder(nameField, okButton);

    // A class is measured one pupil after another: the next one is most
    // often of the last one's grade ("２年" at the first start).
    offerGrades(m_session.subject.gradeText.isEmpty() ? ListedGrades.at(1) : m_session.subject.gradeText,
                GradesAlwaysOffered());
    listGrades();
    gradeChanged();
    m_allowClose = true;
    m_constructed = true;
    connect(gradeBox, &QComboBox::editTextChanged, this, &SubjectDialog::gradeChanged);
    connect(numberField, &QLineEdit::textChanged, this, &SubjectDialog::numberChanged);
    connect(nameField, &QLineEdit::textChanged, this, [this] { KeepOneLine(nameField); });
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

void SubjectDialog::offerGrades(const QString &grade, const QStringList &grades)
{
    // The grades are shown as they are stored; which has a roster is the
    // stored grade's rule (RosterFileName). Refilling the list changes the
    // text on the way: the grade is looked up once, by the caller.
    const QSignalBlocker blocker(gradeBox);
    const int cursor = gradeBox->lineEdit()->cursorPosition();
    gradeBox->clear();
    gradeBox->addItems(grades);
    gradeBox->setCurrentIndex(gradeBox->findText(grade));
    gradeBox->setEditText(grade);
    gradeBox->lineEdit()->setCursorPosition(cursor);
}

void SubjectDialog::listGrades()
{
    const QString folder = m_session.rosterDir;
    ++m_gradeListings;
    const bool asked = m_calls.run(
        this, [folder](FolderAccess &access) { return access.offeredGrades(folder); },
        [this, folder](const QStringList &grades) {
            --m_gradeListings;
            // Said nothing of when late: the roster's wait tells of the folder.
            if (folder != m_session.rosterDir)
                return;
            QStringList shown;
            for (int i = 0; i < gradeBox->count(); ++i)
                shown << gradeBox->itemText(i);
            if (grades != shown)
                offerGrades(gradeBox->currentText(), grades);
        });
    if (!asked)
        --m_gradeListings;
}

void SubjectDialog::gradeChanged()
{
    if (KeepOneLine(gradeBox->lineEdit()))
        return; // this ran again for the one line
    const std::optional<QString> file = RosterFileName(m_session.rosterDir, gradeBox->currentText());
    // Each grade's names come from its own roster only: until it is read,
    // and without one that can be read, the name is typed.
    m_roster.clear();
    showRosterState(false);
    if (file) {
        m_rosterFile = *file;
        readRoster(*file);
    } else {
        m_rosterWatch.forget();
        m_rosterLimit->stop();
        showLooking();
    }
}

void SubjectDialog::showRosterState(bool withRoster)
{
    numberLabel->setVisible(withRoster);
    numberField->setVisible(withRoster);
    nameField->setReadOnly(withRoster);
    if (withRoster) {
        numberField->clear();
        nameField->clear();
    }
    if (m_constructed)
        applyFocusRules();
}

void SubjectDialog::readRoster(const QString &file)
{
    const std::uint64_t ticket = m_rosterWatch.ask(m_session.rosterDir, m_clock.elapsed());
    const bool asked = m_calls.run(
        this, [file](FolderAccess &access) { return access.readRoster(file); },
        [this, ticket](std::optional<RosterLoad> load) { rosterRead(ticket, std::move(load)); });
    if (!asked)
        m_rosterWatch.notAsked(ticket);
    m_rosterLimit->start(int(m_rosterWatch.msLeft(m_clock.elapsed())));
    showLooking();
}

void SubjectDialog::rosterRead(std::uint64_t ticket, std::optional<RosterLoad> load)
{
    // An answer for another grade or folder is dropped.
    if (!m_rosterWatch.answered(ticket))
        return;
    m_rosterLimit->stop();
    showLooking();
    // A name begun while the roster was waited for is the pupil's: a late
    // roster does not take it away, nor does its message interrupt.
    if (!load || !nameField->text().isEmpty())
        return;
    if (takeRoster(std::move(*load)))
        showRosterState(true);
}

void SubjectDialog::tellRosterFolderSilent()
{
    // The timer may come a little early: then it waits the rest.
    if (const std::int64_t left = m_rosterWatch.msLeft(m_clock.elapsed());
        m_rosterWatch.waiting() && left > 0) {
        m_rosterLimit->start(int(left));
        return;
    }
    const auto folder = m_rosterWatch.overdue(m_clock.elapsed());
    showLooking();
    if (folder)
        m_messages.showError(tr("名簿フォルダー %1 が応答しません。\n"
                                "氏名を入力するか、別の名簿フォルダーを選んでください")
                                 .arg(QDir::toNativeSeparators(*folder)),
                             this);
}

void SubjectDialog::showLooking()
{
    nameField->setPlaceholderText(m_rosterWatch.looking(m_clock.elapsed()) ? tr("名簿を読み込み中…")
                                                                           : QString());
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

QString SubjectDialog::faultText(RosterFault fault)
{
    switch (fault) {
    case RosterFault::EmptyFile:
        return tr(
            "ファイルが空です。1行目に、番号・ふりがな・氏名の3つの欄をカンマ（,）で区切って書いてください。");
    case RosterFault::EmptyLine:
        return tr(
            "1行目が空の行です。名簿は1行目から、番号・ふりがな・氏名の3つの欄をカンマ（,）で区切って書いてください。");
    case RosterFault::NotText:
        return tr(
            "文字だけのファイルではありません。表計算ソフトのファイルや「Unicode テキスト」は読めません。"
            "「CSV」か「CSV UTF-8」の形式で保存してください。");
    case RosterFault::Tabs:
        return tr(
            "欄がタブで区切られています。欄はカンマ（,）で区切ってください（表計算ソフトでは「CSV」の形式で保存します）。");
    case RosterFault::FullWidthCommas:
        return tr("全角のカンマ（，）は区切りになりません。欄は半角のカンマ（,）で区切ってください。");
    case RosterFault::NoComma:
        return tr(
            "カンマ（,）がありません。1行目には、番号・ふりがな・氏名の3つの欄を区切るカンマが2つ以上必要です。");
    case RosterFault::OneComma:
    case RosterFault::None:
        break;
    }
    return tr(
        "カンマ（,）が1つしかありません。1行目には、番号・ふりがな・氏名の3つの欄を区切るカンマが2つ以上必要です。");
}

QString SubjectDialog::notRosterText(const QString &file, const RosterBadLine &bad)
{
    QStringList lines
        = {tr("この名簿ファイルは、CSVファイルではありません。"), QDir::toNativeSeparators(file)};
    if (bad.fault != RosterFault::EmptyFile)
        lines << tr("%1行目：「%2」").arg(QString::number(bad.number), ShownLine(bad.text));
    lines << faultText(bad.fault);
    return lines.join(u'\n');
}

bool SubjectDialog::takeRoster(RosterLoad load)
{
    switch (load.status) {
    case RosterStatus::NotCsv:
        m_messages.showNotice(notRosterText(m_rosterFile, load.badLine), this);
        return false;
    case RosterStatus::ReadError:
        m_messages.showError(tr("名簿ファイルを読み込めません（%1）: %2")
                                 .arg(QDir::toNativeSeparators(m_rosterFile), problemText(load)),
                             this);
        return false;
    case RosterStatus::Loaded:
        break;
    }
    m_roster = std::move(load.entries);
    return true;
}

void SubjectDialog::numberChanged()
{
    // A number that is not in the roster (0 neither) has no name, also one
    // reached by correcting a digit of a listed one.
    nameField->setText(LookupName(m_roster, numberValue()).value_or(QString()));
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

bool SubjectDialog::mayClose()
{
    const bool canClose = m_allowClose;
    m_allowClose = true;
    if (!canClose) {
        m_messages.showNotice(tr("氏名を入力してください"), this);
        applyFocusRules();
    }
    return canClose;
}

void SubjectDialog::applyFocusRules()
{
    if (numberField->isVisibleTo(this)) {
        numberField->setFocus();
        numberField->selectAll(); // also when it had the focus already
    } else {
        nameField->clear();
        nameField->setFocus();
    }
}

void SubjectDialog::chooseRosterFolder()
{
    // Made on first use and kept, so that it opens again where it was left.
    if (!m_folderDialog)
        m_folderDialog = new FolderDialog(m_calls, this);
    m_folderDialog->setStartFolder(m_session.rosterDir);
    if (m_folderDialog->exec() != QDialog::Accepted)
        return;
    m_session.rosterDir = WithTrailingSeparator(m_folderDialog->selectedFolder());
    emit rosterFolderChosen();
    // The former folder's own grades are not this one's.
    offerGrades(gradeBox->currentText(), GradesAlwaysOffered());
    listGrades();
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
