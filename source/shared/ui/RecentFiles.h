#pragma once
// The recent-files list of a main window, shown as the entries of a sub-menu.
#include "shared/RecentFileList.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class TRecentFiles : public QObject {
    Q_OBJECT
public:
    explicit TRecentFiles(QObject *Parent = nullptr);

    void AddFile(const QString &FileName); // rebuilds the menu
    bool RemoveFile(const QString &FileName); // the menu is not rebuilt
    void Clear();                             // the menu is not rebuilt
    int Count() const { return FList.Count(); }
    QString GetFile(int Index) const;
    int NumFiles() const { return FList.NumFiles(); }
    void SetNumFiles(int N); // trims and rebuilds the menu

    // The menu whose entries show the list; forgotten when it is freed.
    QMenu *MenuItem() const { return FMenu; }
    void SetMenuItem(QMenu *Menu);
    void RebuildMenu();

    // From and for the settings file (newest first); Assign rebuilds the menu.
    void Assign(const std::vector<std::string> &NewestFirst);
    const std::vector<std::string> &Files() const { return FList.Files(); }

signals:
    void OnFileClick(TRecentFiles *Sender, const QString &FileName);

private:
    void RemoveEntries();

    TRecentFileList FList;
    QPointer<QMenu> FMenu;
    QList<QPointer<QAction>> FEntries;
};
