#pragma once
// The subject entry dialog: grade, four-digit number and name of the pupil.
// With a roster for the grade the number is typed and the name looked up;
// without one that can be read the name is typed. Names and grades are kept
// on one line. Every press of OK writes the entry into the session, also when
// the dialog then refuses an empty name.

#include "rules/Roster.h"

#include "common/NoEscapeDialog.h"

class FolderDialog;
class MessageBoxes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Session;

// True when the text holds anything besides half- and full-width blanks.
bool HasName(const QString &text);

class SubjectDialog : public NoEscapeDialog
{
    Q_OBJECT
public:
    SubjectDialog(Session &session, MessageBoxes &messages, QWidget *parent = nullptr);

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
    void offerGrades(const QString &grade);
    void gradeChanged();
    void numberChanged();
    void storeSubject();
    void chooseRosterFolder();
    bool mayClose();
    void applyFocusRules();
    bool loadRoster();
    static QString problemText(const RosterLoad &load);
    static QString faultText(RosterFault fault);
    static QString notRosterText(const QString &file, const RosterBadLine &bad);

    Session &m_session;
    MessageBoxes &m_messages;
    bool m_constructed = false;
    bool m_allowClose = true;
    FolderDialog *m_folderDialog = nullptr;
    QString m_rosterFile;
    std::vector<RosterEntry> m_roster;
};
