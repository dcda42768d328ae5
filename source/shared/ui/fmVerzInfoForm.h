#pragma once
// "Systeminformationen": program folder, user folders, the programs registered for the
// suite's file types; resets the user folders to the example folders and registers the types.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TSKNPreferences;

class TVerzInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerzInfoForm(TSKNPreferences &Prefs, QWidget *Parent = nullptr);

    // Named after their handlers; public for the windows' tests.
    void Button2Click();
    void btnSetDefaultDirsClick();

private:
    void FormCreate();
    void ReadRegisteredPrograms();
    void ShowFolders();
    void ShowPrograms();

    TSKNPreferences &FPrefs;
    QString FSknProgram, FVtwProgram, FTsuProgram;
    QLineEdit *edAppPath, *edSknDir, *edVtwDir, *edTsuDir;
    QLineEdit *edSknProgram, *edVtwProgram, *edTsuProgram;
    QPushButton *btnSetDefaultDirs, *Button2, *btnOK;
};

// Shows the dialog modally for the settings store Prefs (the program's).
void ShowVerzInfoForm(TSKNPreferences &Prefs, QWidget *Owner);
