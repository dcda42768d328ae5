/*
 * Wraps a TRecentFileList in a Qt object and mirrors it as actions appended to a sub-menu. The
 * actions are rebuilt whenever AddFile, SetNumFiles, Assign or SetMenuItem change the list or the
 * menu, and a click emits OnFileClick with the entry's file.
 */
#include "shared/ui/RecentFiles.h"

#include <QAction>

TRecentFiles::TRecentFiles(QObject *Parent) : QObject(Parent), FList(10) {}

void TRecentFiles::AddFile(const QString &FileName)
{
    FList.AddFile(FileName.toStdString());
    RebuildMenu();
}

bool TRecentFiles::RemoveFile(const QString &FileName)
{
    return FList.RemoveFile(FileName.toStdString());
}

void TRecentFiles::Clear()
{
    FList.Clear();
}

QString TRecentFiles::GetFile(int Index) const
{
    return QString::fromStdString(FList.GetFile(Index));
}

void TRecentFiles::SetNumFiles(int N)
{
    FList.SetNumFiles(N);
    RebuildMenu();
}

void TRecentFiles::Assign(const std::vector<std::string> &NewestFirst)
{
    FList.Assign(NewestFirst);
    RebuildMenu();
}

void TRecentFiles::SetMenuItem(QMenu *Menu)
{
    // The entries leave the old menu before the new one is stored.
    RemoveEntries();
    FMenu = Menu;
    RebuildMenu();
}

void TRecentFiles::RemoveEntries()
{
    // Later deletion: the list may change from inside an entry's own click.
    for (qsizetype i = FEntries.size() - 1; i >= 0; --i)
        if (QAction *A = FEntries[i].data()) {
            if (FMenu)
                FMenu->removeAction(A);
            A->deleteLater();
        }
    FEntries.clear();
}

void TRecentFiles::RebuildMenu()
{
    RemoveEntries();
    if (!FMenu)
        return;
    // An empty list shows one disabled placeholder tagged -1, which maps to no file.
    if (FList.Count() == 0) {
        QAction *A = FMenu->addAction(QStringLiteral("<Keine>"));
        A->setEnabled(false);
        A->setData(-1);
        FEntries << A;
        return;
    }
    for (int i = 0; i < FList.Count(); ++i) {
        QString Name = GetFile(i);
        // A doubled & shows as a literal ampersand instead of marking a shortcut letter.
        Name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *A = FMenu->addAction(QString::number(i + 1) + QStringLiteral(":  ") + Name);
        A->setData(i);
        connect(A, &QAction::triggered, this, [this, A] {
            // The index is checked against the list at click time, because RemoveFile and Clear
            // change the list without rebuilding the menu.
            const int Tag = A->data().toInt();
            if (Tag >= 0 && Tag < Count())
                emit OnFileClick(this, GetFile(Tag));
        });
        FEntries << A;
    }
}
