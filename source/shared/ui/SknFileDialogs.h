#pragma once
// Open and save dialogs with the parameters and results the windows keep between uses.
#include <QString>

class QWidget;
class TCustomXMLPreferences;

struct TOpenDlgParams {
    QWidget *Owner = nullptr;
    QString InitialDir;
    QString FileName;
    // "Text|pattern|Text|pattern" pairs, or Qt's "Text (pattern);;Text (pattern)".
    QString Filter;
    QString DefaultExt; // without the dot
    QString Title;
    int FilterIndex = 1;   // 1-based: the filter shown first, and after the dialog the one chosen
    bool FileOk = false;   // a file was chosen and accepted
    bool Executed = false; // the user confirmed the dialog
    bool ConfirmOverwrite = true; // false: the caller asks its own overwrite question
};
using TSaveDlgParams = TOpenDlgParams;

void ExecuteOpenDialog(TOpenDlgParams &Params);
void ExecuteSaveDialog(TSaveDlgParams &Params);

// Qt's filter form of a "Text|pattern|…" filter.
QString QtNameFilters(const QString &Filter);

// The folders the dialogs remember between uses, under Key ("SknUserDirectory",
// "VtwUserDirectory", "TsuUserDirectory", ...) in the settings' "Directories".
QString RememberedFolder(const TCustomXMLPreferences &Prefs, const char *Key);
void SetRememberedFolder(TCustomXMLPreferences &Prefs, const char *Key, const QString &Folder);
// Remembers the absolute folder of FileName, with a trailing "/".
void RememberFolderOf(TCustomXMLPreferences &Prefs, const char *Key, const QString &FileName);
