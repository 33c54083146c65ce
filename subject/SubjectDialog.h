#pragma once
// The subject entry dialog: grade, four-digit number and name of the pupil.
// With a roster for the grade the number is typed and the name looked up;
// without one that can be read the name is typed. Names and grades are kept
// on one line. Every press of OK writes the entry into the session, also when
// the dialog then refuses an empty name.
// The roster folder may lie on a share that hangs: its listing and the
// roster are read off the window thread. The dialog shows at once with the
// name typed and "名簿を読み込み中…" in the name field; the roster, when it
// comes, is used if it is still the grade's and folder's and no name has
// been typed; after the time limit the teacher is told once that the folder
// does not answer.

#include "rules/Roster.h"
#include "rules/ShareWatch.h"

#include "common/NoEscapeDialog.h"

#include <QElapsedTimer>

class FolderCalls;
class FolderDialog;
class MessageBoxes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class Session;

// True when the text holds anything besides half- and full-width blanks.
bool HasName(const QString &text);

class SubjectDialog : public NoEscapeDialog
{
    Q_OBJECT
public:
    // calls: where the roster folder is asked, and how long it is waited for.
    SubjectDialog(Session &session, MessageBoxes &messages, FolderCalls &calls, QWidget *parent = nullptr);

    QComboBox *gradeBox = nullptr;
    QLabel *numberLabel = nullptr;
    QLineEdit *numberField = nullptr;
    QLabel *nameLabel = nullptr;
    QLineEdit *nameField = nullptr;
    QPushButton *okButton = nullptr;
    QToolButton *folderButton = nullptr;

    int numberValue() const;
    const std::vector<RosterEntry> &roster() const { return m_roster; }
    QString rosterFile() const { return m_rosterFile; }
    // Neither the roster nor the folder's grades are waited for.
    bool folderAnswered() const { return !m_rosterWatch.waiting() && m_gradeListings == 0; }

    void reject() override;

signals:
    // OK was pressed and the session holds the entry as it stands.
    void subjectEntered();
    // The roster folder was chosen; it is in the session.
    void rosterFolderChosen();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void offerGrades(const QString &grade, const QStringList &grades);
    // Asks the roster folder for its grades; the list shows them when they come.
    void listGrades();
    void gradeChanged();
    void showRosterState(bool withRoster);
    // Asks for the roster of the grade; rosterRead takes the answer.
    void readRoster(const QString &file);
    void rosterRead(std::uint64_t ticket, std::optional<RosterLoad> load);
    void tellRosterFolderSilent();
    // "名簿を読み込み中…" while the roster is waited for within the limit.
    void showLooking();
    void numberChanged();
    void storeSubject();
    void chooseRosterFolder();
    bool mayClose();
    void applyFocusRules();
    bool takeRoster(RosterLoad load);
    static QString problemText(const RosterLoad &load);
    static QString faultText(RosterFault fault);
    static QString notRosterText(const QString &file, const RosterBadLine &bad);

    Session &m_session;
    MessageBoxes &m_messages;
    FolderCalls &m_calls;
    ShareWatch m_rosterWatch;
    QElapsedTimer m_clock;
    QTimer *m_rosterLimit = nullptr;
    int m_gradeListings = 0;
    bool m_constructed = false;
    bool m_allowClose = true;
    FolderDialog *m_folderDialog = nullptr;
    QString m_rosterFile;
    std::vector<RosterEntry> m_roster;
};
