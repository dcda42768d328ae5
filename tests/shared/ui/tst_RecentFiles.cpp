/*
 * Checks how TRecentFiles keeps a list of file paths and shows it in the QMenu it is given.
 * Entries appear newest first as "n:  path", an empty list shows a disabled "<Keine>" item, a
 * click emits OnFileClick with the path, and actions the object did not add are left alone.
 * Rebuilds after a change arrive through the event loop, hence the QTRY checks, and moving to
 * another menu or to none empties the old one.
 */
#include "shared/ui/RecentFiles.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void EmptyListShowsKeine()
    {
        QMenu Menu;
        TRecentFiles R;
        R.SetMenuItem(&Menu);
        QCOMPARE(Menu.actions().size(), 1);
        QCOMPARE(Menu.actions()[0]->text(), QStringLiteral("<Keine>"));
        QVERIFY(!Menu.actions()[0]->isEnabled());
        // The placeholder carries -1 as its data.
        QCOMPARE(Menu.actions()[0]->data().toInt(), -1);
    }

    void EntriesAreNumberedAndClickable()
    {
        QMenu Menu;
        Menu.addAction(QStringLiteral("fremd")); // not ours: stays
        TRecentFiles R;
        R.SetMenuItem(&Menu);
        R.AddFile(QStringLiteral("/d/a.skn"));
        R.AddFile(QStringLiteral("/d/R&D.skn"));
        QTRY_COMPARE(Menu.actions().size(), 3);
        // The newest file comes first, and "&" is doubled so it shows as text instead of marking a
        // shortcut letter.
        QCOMPARE(Menu.actions()[1]->text(), QStringLiteral("1:  /d/R&&D.skn"));
        QCOMPARE(Menu.actions()[2]->text(), QStringLiteral("2:  /d/a.skn"));
        QSignalSpy Click(&R, &TRecentFiles::OnFileClick);
        Menu.actions()[2]->trigger();
        QCOMPARE(Click.count(), 1);
        // The second signal argument is the path of the clicked entry.
        QCOMPARE(Click[0][1].toString(), QStringLiteral("/d/a.skn"));
    }

    void ClickHandlerMayChangeTheList()
    {
        QMenu Menu;
        TRecentFiles R;
        R.SetMenuItem(&Menu);
        // Assign keeps the given order, so action 1 belongs to the second path.
        R.Assign({"/d/1.skn", "/d/2.skn"});
        QString Opened;
        connect(&R, &TRecentFiles::OnFileClick, [&](TRecentFiles *S, const QString &F) {
            Opened = F;
            S->AddFile(F); // what opening a file does
        });
        Menu.actions()[1]->trigger();
        QCOMPARE(Opened, QStringLiteral("/d/2.skn"));
        // The handler moves the clicked file to the front, and the menu catches up after the
        // handler has returned.
        QTRY_COMPARE(Menu.actions().size(), 2);
        QCOMPARE(Menu.actions()[0]->text(), QStringLiteral("1:  /d/2.skn"));
        QCOMPARE(R.Files(), (std::vector<std::string>{"/d/2.skn", "/d/1.skn"}));
    }

    void RemoveAndClearLeaveTheMenu()
    {
        QMenu Menu;
        TRecentFiles R;
        R.SetMenuItem(&Menu);
        R.AddFile(QStringLiteral("/d/1.skn"));
        QVERIFY(R.RemoveFile(QStringLiteral("/d/1.skn")));
        QCOMPARE(R.Count(), 0);
        QCOMPARE(Menu.actions().size(), 1); // rebuilt only on the next change
        // Changing the file count is such a change and brings back the placeholder.
        R.SetNumFiles(10);
        QTRY_COMPARE(Menu.actions().size(), 1);
        QCOMPARE(Menu.actions()[0]->text(), QStringLiteral("<Keine>"));
    }

    void MovingToAnotherMenuAndFreeingIt()
    {
        auto *First = new QMenu;
        QMenu Second;
        TRecentFiles R;
        R.SetMenuItem(First);
        R.AddFile(QStringLiteral("/d/1.skn"));
        R.SetMenuItem(&Second);
        // The old menu loses the object's actions once it moves on.
        QTRY_COMPARE(First->actions().size(), 0);
        QCOMPARE(Second.actions().size(), 1);
        delete First;
        // First is already deleted here; going to no menu must leave it untouched, and Second is
        // emptied.
        R.SetMenuItem(nullptr);
        QTRY_COMPARE(Second.actions().size(), 0);
        R.AddFile(QStringLiteral("/d/2.skn")); // no menu: nothing shown, nothing breaks
        QCOMPARE(R.Count(), 2);
    }
};

QTEST_MAIN(TestRecentFiles)
#include "tst_RecentFiles.moc"
