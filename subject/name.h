#pragma once
// The subject entry dialog: grade, four-digit number and name of the pupil.
// With a roster for the grade the number is typed and the name looked up;
// without one the name is typed.

#include "subject/roster.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TplBrowseFolder;

// True when the text holds anything besides half- and full-width blanks.
bool HasName(const QString &text);

class TfName : public QDialog
{
    Q_OBJECT
public:
    explicit TfName(QWidget *parent = nullptr);

    QComboBox *ComboBox = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *MaskEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TplBrowseFolder *plBrowseFolder1 = nullptr;

    void ComboBoxChange();
    void MaskEdit1Change();
    void BitBtn1Click();
    void SpeedButton1Click();
    int numberValue() const;

    const std::vector<RosterEntry> &roster() const { return Roster; }
    QString rosterFile() const { return RosterFile; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void applyFocusRules();
    bool LoadRoster();

    bool AllowClose = true;
    QString RosterFile;
    std::vector<RosterEntry> Roster;
    std::int32_t RosterCount = 0;
};

extern QPointer<TfName> fName;

// Creates the dialog, shows it modally and releases it; true on OK.
bool RunSubjectEntry();
