/*
 * Runs Qt's widget-based open and save dialogs from one TOpenDlgParams record that carries both
 * the settings going in and the results coming out, and keeps remembered folders in the
 * preferences' "Directories" section. Both Execute functions build the dialog through
 * PrepareDialog, which converts a pipe-style filter with QtNameFilters and preselects the 1-based
 * FilterIndex. After an accepted dialog, ChosenFilter writes back the number of the filter in use.
 * Each call resets FileOk and Executed first, so a cancelled dialog reports false in both.
 */
#include "shared/ui/SknFileDialogs.h"

#include "shared/XMLPrefs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// An empty folder stays empty rather than becoming "/", the root; "/home/a" becomes "/home/a/",
// and "/home/a/" is kept as it is.
QString WithSeparator(const QString &Dir)
{
    return Dir.isEmpty() || Dir.endsWith(QLatin1Char('/')) ? Dir : Dir + QLatin1Char('/');
}

void PrepareDialog(QFileDialog &Dlg, const TOpenDlgParams &P)
{
    // The widget-based dialog behaves the same on every desktop and offscreen.
    Dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    Dlg.setWindowTitle(P.Title);
    const QString Filters = QtNameFilters(P.Filter);
    if (!Filters.isEmpty()) {
        const QStringList List = Filters.split(QStringLiteral(";;"));
        Dlg.setNameFilters(List);
        // FilterIndex is 1-based: 0, a negative value or a number beyond the list leaves Qt's
        // default, the first filter.
        if (P.FilterIndex >= 1 && P.FilterIndex <= List.size())
            Dlg.selectNameFilter(List[P.FilterIndex - 1]);
    }
    Dlg.setDefaultSuffix(P.DefaultExt);
    if (!P.InitialDir.isEmpty())
        Dlg.setDirectory(P.InitialDir);
}

// The 1-based number of the filter chosen in the dialog.
int ChosenFilter(const QFileDialog &Dlg, int Fallback)
{
    // indexOf gives -1 when the selected filter text is not in the list; the caller's previous
    // FilterIndex is then kept.
    const qsizetype I = Dlg.nameFilters().indexOf(Dlg.selectedNameFilter());
    return I >= 0 ? int(I) + 1 : Fallback;
}

} // namespace

QString QtNameFilters(const QString &Filter)
{
    // A filter without "|" is taken to be in Qt's form already and is passed through unchanged.
    if (!Filter.contains(QLatin1Char('|')))
        return Filter;
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Out;
    // Parts are read as label/pattern pairs, and an odd last part without patterns is dropped.
    // Example: "Texte (*.txt)|*.txt;*.*" gives the label "Texte" and the patterns "*.txt" and "*",
    // so the result is "Texte (*.txt *)".
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        QString Label = Parts[i].trimmed();
        QStringList Patterns = Parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &Pat : Patterns) {
            Pat = Pat.trimmed();
            if (Pat == QLatin1String("*.*"))
                Pat = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parenthesis group of the text.
        const qsizetype Open = Label.lastIndexOf(QLatin1Char('('));
        // Open > 0 keeps a label that is only a parenthesis group, so it does not become empty.
        if (Open > 0 && Label.endsWith(QLatin1Char(')')))
            Label = Label.left(Open).trimmed();
        Out << Label + QStringLiteral(" (") + Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return Out.join(QStringLiteral(";;"));
}

void ExecuteOpenDialog(TOpenDlgParams &P)
{
    P.FileName.clear();
    P.FileOk = false;
    P.Executed = false;
    QFileDialog Dlg(P.Owner);
    PrepareDialog(Dlg, P);
    Dlg.setAcceptMode(QFileDialog::AcceptOpen);
    Dlg.setFileMode(QFileDialog::ExistingFile);
    if (!P.DefaultExt.isEmpty())
        Dlg.selectFile(QStringLiteral("*.") + P.DefaultExt);
    // On cancel, FileName stays cleared and InitialDir keeps the caller's value.
    if (Dlg.exec() != QDialog::Accepted || Dlg.selectedFiles().isEmpty())
        return;
    P.Executed = true;
    P.FilterIndex = ChosenFilter(Dlg, P.FilterIndex);
    P.FileName = QFileInfo(Dlg.selectedFiles().constFirst()).absoluteFilePath();
    // A pipe or a device in place of a file is taken too: its reader refuses it with its message.
    const QFileInfo Info(P.FileName);
    // Only an existing path sets FileOk and moves InitialDir, so the next dialog opens in the
    // chosen file's folder.
    if (Info.exists()) {
        P.InitialDir = WithSeparator(Info.absolutePath());
        P.FileOk = true;
    }
}

void ExecuteSaveDialog(TSaveDlgParams &P)
{
    P.FileOk = false;
    P.Executed = false;
    // A preset path is split: its folder becomes InitialDir and only the name goes into the name
    // field. "/tmp/out.txt" gives InitialDir "/tmp/" and FileName "out.txt"; a bare name leaves
    // InitialDir alone.
    if (!P.FileName.isEmpty()) {
        const QFileInfo Preset(P.FileName);
        if (P.FileName.contains(QLatin1Char('/')))
            P.InitialDir = WithSeparator(Preset.path());
        P.FileName = Preset.fileName();
    }
    QFileDialog Dlg(P.Owner);
    PrepareDialog(Dlg, P);
    Dlg.setAcceptMode(QFileDialog::AcceptSave);
    Dlg.setOption(QFileDialog::DontConfirmOverwrite, !P.ConfirmOverwrite);
    Dlg.setFileMode(QFileDialog::AnyFile);
    if (!P.FileName.isEmpty())
        Dlg.selectFile(P.FileName);
    // A selection whose name part is empty, as with a path ending in "/", counts as a cancel.
    if (Dlg.exec() == QDialog::Accepted && !Dlg.selectedFiles().isEmpty()
        && !QFileInfo(Dlg.selectedFiles().constFirst()).fileName().isEmpty()) {
        P.Executed = true;
        P.FileOk = true;
        P.FilterIndex = ChosenFilter(Dlg, P.FilterIndex);
        P.FileName = QFileInfo(Dlg.selectedFiles().constFirst()).absoluteFilePath();
        P.InitialDir = WithSeparator(QFileInfo(P.FileName).absolutePath());
        return;
    }
    // Unlike the open dialog, a cancelled save also clears InitialDir.
    P.FileName.clear();
    P.InitialDir.clear();
}

QString RememberedFolder(const TCustomXMLPreferences &Prefs, const char *Key)
{
    return QString::fromStdString(Prefs.GetText("Directories", Key));
}

void SetRememberedFolder(TCustomXMLPreferences &Prefs, const char *Key, const QString &Folder)
{
    Prefs.SetText("Directories", Key, Folder.toStdString());
}

void RememberFolderOf(TCustomXMLPreferences &Prefs, const char *Key, const QString &FileName)
{
    SetRememberedFolder(Prefs, Key, QFileInfo(FileName).absolutePath() + QLatin1Char('/'));
}
