// F10 and a lone Alt open a main window's menu bar without "&" letters in the captions, its first
// item active; arrows move, Return runs; the keys close an open menu again; a dialog and
// Alt+letter open nothing.
#include "shared/ui/MenueTastatur.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestMenueTastatur : public QObject {
    Q_OBJECT
    std::unique_ptr<QMainWindow> Haupt;
    QMenu *Datei = nullptr, *Eingabe = nullptr;
    QAction *Oeffnen = nullptr, *Analyse = nullptr;
    QLineEdit *Feld = nullptr;

    QAction *Aktiv() const { return Haupt->menuBar()->activeAction(); }

    // F10 or a lone Alt in the field opens the first menu.
    void MenueOeffnen(bool MitAlt)
    {
        if (MitAlt) {
            QTest::keyPress(Feld, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(Feld, Qt::Key_Alt, Qt::AltModifier);
        } else {
            QTest::keyClick(Feld, Qt::Key_F10);
        }
        QTRY_VERIFY(Datei->isVisible());
        QCOMPARE(Aktiv(), Datei->menuAction());
    }

private slots:
    void initTestCase() { InstallMenuBarKeys(*qApp); InstallMenuBarKeys(*qApp); }

    void init()
    {
        Haupt = std::make_unique<QMainWindow>();
        Datei = Haupt->menuBar()->addMenu(QStringLiteral("Datei"));
        Datei->addAction(QStringLiteral("Neu..."));
        Oeffnen = Datei->addAction(QStringLiteral("Öffnen..."));
        Eingabe = Haupt->menuBar()->addMenu(QStringLiteral("Eingabe"));
        Analyse = Eingabe->addAction(QStringLiteral("Analyse..."));
        Feld = new QLineEdit;
        Haupt->setCentralWidget(Feld);
        Haupt->show();
        QApplication::setActiveWindow(Haupt.get());
        QVERIFY(QTest::qWaitForWindowActive(Haupt.get()));
        Feld->setFocus();
        QTRY_VERIFY(Feld->hasFocus());
    }
    void cleanup()
    {
        while (QWidget *P = QApplication::activePopupWidget()) P->close();
        Haupt.reset();
    }

    void OpensMovesAndRuns_data()
    {
        QTest::addColumn<bool>("MitAlt");
        QTest::newRow("F10") << false;
        QTest::newRow("lone Alt") << true;
    }
    void OpensMovesAndRuns()
    {
        QFETCH(bool, MitAlt);
        QCOMPARE(Aktiv(), nullptr);
        MenueOeffnen(MitAlt);
        QCOMPARE(Datei->title(), QStringLiteral("Datei"));
        // Right goes to the next menu, Down to its first item, Return runs it.
        QTest::keyClick(Datei, Qt::Key_Right);
        QTRY_VERIFY(Eingabe->isVisible());
        QCOMPARE(Aktiv(), Eingabe->menuAction());
        QSignalSpy Lauf(Analyse, &QAction::triggered);
        QTest::keyClick(Eingabe, Qt::Key_Down);
        QTest::keyClick(Eingabe, Qt::Key_Return);
        QCOMPARE(Lauf.count(), 1);
        QTRY_VERIFY(!Eingabe->isVisible());
    }

    // The opened menu has its first item active, so Return right after the key runs it; a
    // separator or a disabled item at the top is passed over, a submenu is not opened.
    void FirstItemActive_data()
    {
        QTest::addColumn<bool>("MitAlt");
        QTest::addColumn<int>("Kopf");  // 0 plain, 1 separator and disabled item first, 2 submenu first
        QTest::newRow("F10") << false << 0;
        QTest::newRow("lone Alt") << true << 0;
        QTest::newRow("F10, separator and disabled item first") << false << 1;
        QTest::newRow("F10, submenu first") << false << 2;
    }
    void FirstItemActive()
    {
        QFETCH(bool, MitAlt);
        QFETCH(int, Kopf);
        QAction *Erstes = Datei->actions().constFirst();
        QMenu *Unter = nullptr;
        if (Kopf == 1) {
            QAction *Aus = new QAction(QStringLiteral("Gesperrt"), Datei);
            Aus->setEnabled(false);
            Datei->insertAction(Erstes, Aus);
            Datei->insertSeparator(Aus);
        } else if (Kopf == 2) {
            Unter = new QMenu(QStringLiteral("Neu öffnen"), Datei);
            Unter->addAction(QStringLiteral("a.skn"));
            Datei->insertMenu(Erstes, Unter);
            Erstes = Unter->menuAction();
        }
        QSignalSpy Lauf(Erstes, &QAction::triggered);
        MenueOeffnen(MitAlt);
        QTRY_COMPARE(Datei->activeAction(), Erstes);
        if (Unter) {
            QVERIFY(!Unter->isVisible());
            QTest::keyClick(Datei, Qt::Key_Return);
            QTRY_VERIFY(Unter->isVisible());
            return;
        }
        QTest::keyClick(Datei, Qt::Key_Return);
        QCOMPARE(Lauf.count(), 1);
        QTRY_VERIFY(!Datei->isVisible());
    }

    // Pressed again in the open menu, the same key closes it.
    void SecondPressCloses()
    {
        QTest::keyClick(Feld, Qt::Key_F10);
        QTRY_VERIFY(Datei->isVisible());
        QTest::keyClick(Datei, Qt::Key_F10);
        QTRY_VERIFY(!Datei->isVisible());
        QTest::keyClick(Feld, Qt::Key_F10);
        QTRY_VERIFY(Datei->isVisible());
        QTest::keyPress(Datei, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(Datei, Qt::Key_Alt, Qt::AltModifier);
        QTRY_VERIFY(!Datei->isVisible());
    }

    // Alt with the letter of a menu opens that menu; letting Alt go afterwards (the open menu has
    // the keyboard then) is no lone Alt and leaves it open.
    void AltLetterOpensItsMenu()
    {
        QMenu *Extras = Haupt->menuBar()->addMenu(QStringLiteral("E&xtras"));
        Extras->addAction(QStringLiteral("Leistungstest"));
        QTest::keyPress(Feld, Qt::Key_Alt, Qt::AltModifier);
        // The menu bar's shortcut takes the letter: no key press of it reaches a widget.
        QTest::keyPress(Feld, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(Extras->isVisible());
        QKeyEvent Los(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(Extras, &Los);
        QCoreApplication::processEvents();
        QVERIFY(Extras->isVisible());
        QCOMPARE(Aktiv(), Extras->menuAction());
    }

    void NoMenuFromOtherKeys()
    {
        // Alt with a letter, Shift+F10, Ctrl+Alt: the menu bar stays closed.
        QTest::keyPress(Feld, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(Feld, Qt::Key_F, Qt::AltModifier);
        QTest::keyRelease(Feld, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(Feld, Qt::Key_F10, Qt::ShiftModifier);
        QTest::keyPress(Feld, Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
        QTest::keyRelease(Feld, Qt::Key_Alt, Qt::AltModifier | Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(Aktiv(), nullptr);
        QVERIFY(!Datei->isVisible());
        // A dialog has no menu bar: nothing opens behind it.
        QDialog D(Haupt.get());
        auto *E = new QLineEdit(&D);
        D.show();
        QApplication::setActiveWindow(&D);
        QVERIFY(QTest::qWaitForWindowActive(&D));
        QTest::keyClick(E, Qt::Key_F10);
        QCoreApplication::processEvents();
        QCOMPARE(Aktiv(), nullptr);
    }
};

QTEST_MAIN(TestMenueTastatur)
#include "tst_MenueTastatur.moc"
