// The launcher window offscreen: layout on resize, starting through a recording starter, messages.
#include "bvkstart/MainForm.h"
#include "shared/ui/SknAppStartUtils.h"
#include "support/ModalHelper.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// One recorded call of the starter: the program path and its arguments.
struct TAufruf {
    QString Program;
    QStringList Args;
};

// Writes a file; Executable sets the execute bits.
bool Datei(const QString &Pfad, bool Executable)
{
    QFile F(Pfad);
    if (!F.open(QIODevice::WriteOnly))
        return false;
    // The shell line makes an executable file a runnable script.
    F.write("#!/bin/sh\n");
    F.close();
    if (Executable)
        return F.setPermissions(F.permissions() | QFile::ExeOwner | QFile::ExeUser);
    // A non-executable file gets read and write for the owner only, which clears any execute bit.
    return F.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Clicks Button and answers the message box that should follow; its text, or empty if none.
QString KlickMitMeldung(QToolButton *Button)
{
    QString Text;
    bool Gesehen = false;
    // Registered before the click, since the modal box would block mouseClick until it is
    // answered; any other modal window is closed so the test cannot hang.
    OnNextModal([&](QWidget *W) {
        if (auto *Box = qobject_cast<QMessageBox *>(W)) {
            Text = Box->text();
            // Only a box with the critical icon counts as a message; any other box is still
            // answered but yields an empty string.
            Gesehen = Box->icon() == QMessageBox::Critical;
            Box->accept();
        } else {
            W->close();
        }
    });
    QTest::mouseClick(Button, Qt::LeftButton);
    return Gesehen ? Text : QString();
}

} // namespace

class TestBvkStart : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
    }

    void componentsAndTitle()
    {
        TMainForm F;
        QCOMPARE(F.windowTitle(), QStringLiteral("SELKAN für Windows"));
        QCOMPARE(F.StartSelkanButton()->text(), QStringLiteral("SELKAN"));
        QCOMPARE(F.StartSelkanButton()->toolTip(), QStringLiteral("SELKAN starten"));
        QCOMPARE(F.StartVortanButton()->text(), QStringLiteral("VORTAN"));
        QCOMPARE(F.StartVortanButton()->toolTip(), QStringLiteral("VORTAN starten"));
        QCOMPARE(F.StartVortanButton()->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(F.StartSelkanButton()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!F.StartSelkanButton()->icon().isNull());
        auto *Titel = F.findChild<QLabel *>(QStringLiteral("lblSelkanFuerWindows"));
        QVERIFY(Titel);
        QCOMPARE(Titel->text(), QStringLiteral("SELKAN für Windows"));
        QCOMPARE(Titel->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(Titel->font().pixelSize(), 61);
        // Without SetProgramFolder the form uses the folder that ProgramFileFolder gives.
        QCOMPARE(F.ProgramFolder(), ProgramFileFolder());
        QCOMPARE(F.BackgroundImage().size(), QSize(1500, 1000));
    }

    void buttonsFollowResize()
    {
        TMainForm F;
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        for (QSize S : {QSize(808, 566), QSize(1280, 800), QSize(2400, 1300), QSize(700, 900)}) {
            F.resize(S);
            // QTRY_COMPARE waits, since the window system may apply the resize later.
            QTRY_COMPARE(F.size(), S);
            const QRect A = F.StartSelkanButton()->geometry(), B = F.StartVortanButton()->geometry();
            QCOMPARE(A.size(), B.size());
            // Both buttons share size and top. SELKAN sits 40 from the left, VORTAN 40 from the
            // right, and both sit 24 above the bottom; for example, 1280 x 800 gives a top of 800
            // - 24 - 44 = 732.
            QCOMPARE(A.left(), 40);
            QCOMPARE(S.width() - (B.left() + B.width()), 40);
            QCOMPARE(S.height() - (A.top() + A.height()), 24);
            QCOMPARE(B.top(), A.top());
            // The background covers the client area, its proportions kept.
            const QRect Bg = F.Background()->geometry();
            QVERIFY(Bg.contains(F.rect()));
            // The picture's width-to-height ratio of 1.5 is kept within 0.01; for 808 x 566 the
            // background is 849 x 566, about 1.4999.
            QVERIFY(qAbs(double(Bg.width()) / Bg.height() - 1.5) < 0.01);
            QCOMPARE(F.Background()->pixmap().size(), Bg.size());
        }
    }

    void tinyWindowDoesNotCrash()
    {
        TMainForm F;
        F.show();
        // A 1 x 1 client puts the buttons outside the window; the check is only that the form
        // survives it and still has a width.
        F.resize(1, 1);
        QTRY_VERIFY(F.width() >= 1);
        F.resize(6000, 4000);
        // Growing to 6000 x 4000 afterwards must again give a background at least as wide as the
        // window.
        QTRY_COMPARE(F.Background()->geometry().width() >= F.width(), true);
    }

    void clickStartsProgramBesideLauncher()
    {
        // Both programs exist and are executable, so the form's checks pass and every click
        // reaches the recording starter.
        const QString Ordner = FDir.filePath(QStringLiteral("gut"));
        QVERIFY(QDir().mkpath(Ordner));
        QVERIFY(Datei(Ordner + QStringLiteral("/vortanw"), true));
        QVERIFY(Datei(Ordner + QStringLiteral("/selkanw"), true));
        TMainForm F;
        F.SetProgramFolder(Ordner);
        QList<TAufruf> Aufrufe;
        F.SetStarter([&](const QString &P, const QStringList &A) {
            Aufrufe.append({P, A});
            return true;
        });
        QTest::mouseClick(F.StartVortanButton(), Qt::LeftButton);
        // The repeated VORTAN click is expected to reach the starter again, giving three calls in
        // click order.
        QTest::mouseClick(F.StartVortanButton(), Qt::LeftButton);
        QTest::mouseClick(F.StartSelkanButton(), Qt::LeftButton);
        QCOMPARE(Aufrufe.size(), 3);
        QCOMPARE(Aufrufe[0].Program, Ordner + QStringLiteral("/vortanw"));
        QCOMPARE(Aufrufe[1].Program, Ordner + QStringLiteral("/vortanw"));
        QCOMPARE(Aufrufe[2].Program, Ordner + QStringLiteral("/selkanw"));
        for (const TAufruf &A : Aufrufe)
            QVERIFY(A.Args.isEmpty());
    }

    void failuresGiveMessage_data()
    {
        QTest::addColumn<int>("Art"); // 0 missing, 1 not executable, 2 the system refuses, 3 a folder
        QTest::addColumn<bool>("Selkan");
        QTest::addColumn<QString>("Meldung");
        // Starts counts the starter's calls. Only an existing executable file (Art 2) reaches the
        // starter, which then returns false; a missing file, a folder or a file without execute
        // bits is refused before that.
        QTest::addColumn<int>("Starts");
        QTest::newRow("selkanw missing") << 0 << true
            << QStringLiteral("Die Anwendung selkanw.exe konnte nicht gefunden werden!.") << 0;
        QTest::newRow("vortanw missing") << 0 << false
            << QStringLiteral("Die Anwendung vortanw.exe konnte nicht gefunden werden!.") << 0;
        // A folder under the program's name counts as not found, not as unstartable.
        QTest::newRow("vortanw a folder") << 3 << false
            << QStringLiteral("Die Anwendung vortanw.exe konnte nicht gefunden werden!.") << 0;
        QTest::newRow("vortanw not executable") << 1 << false
            << QStringLiteral("Die Anwendung vortanw.exe konnte nicht gestartet werden.") << 0;
        QTest::newRow("selkanw refused") << 2 << true
            << QStringLiteral("Die Anwendung selkanw.exe konnte nicht gestartet werden.") << 1;
    }

    void failuresGiveMessage()
    {
        QFETCH(int, Art);
        QFETCH(bool, Selkan);
        QFETCH(QString, Meldung);
        QFETCH(int, Starts);
        // A folder per data row, named after its tag, keeps the rows' files apart.
        const QString Ordner = FDir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(Ordner));
        const QString Name = Selkan ? QStringLiteral("/selkanw") : QStringLiteral("/vortanw");
        if (Art == 1 || Art == 2)
            QVERIFY(Datei(Ordner + Name, Art == 2));
        if (Art == 3)
            QVERIFY(QDir().mkpath(Ordner + Name));
        TMainForm F;
        F.SetProgramFolder(Ordner);
        int Gestartet = 0;
        // The starter always fails, as if the system refused the start.
        F.SetStarter([&](const QString &, const QStringList &) {
            ++Gestartet;
            return false;
        });
        QCOMPARE(KlickMitMeldung(Selkan ? F.StartSelkanButton() : F.StartVortanButton()), Meldung);
        QCOMPARE(Gestartet, Starts);
    }

    void realStartOfAScript()
    {
        // The default starter really starts the file, detached and without arguments.
        const QString Ordner = FDir.filePath(QStringLiteral("echt"));
        QVERIFY(QDir().mkpath(Ordner));
        const QString Marke = Ordner + QStringLiteral("/gestartet");
        QFile Skript(Ordner + QStringLiteral("/selkanw"));
        QVERIFY(Skript.open(QIODevice::WriteOnly));
        // The script writes its argument count $# into the marker file; "0" shows that the default
        // starter passes no arguments.
        Skript.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1'\n").arg(Marke).toUtf8());
        Skript.close();
        QVERIFY(Skript.setPermissions(Skript.permissions() | QFile::ExeOwner));
        TMainForm F;
        F.SetProgramFolder(Ordner);
        QTest::mouseClick(F.StartSelkanButton(), Qt::LeftButton);
        // Waits for a non-empty marker, since the file can exist before echo has written to it;
        // the detached start gets up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Marke) && QFileInfo(Marke).size() > 0, 10000);
        QFile M(Marke);
        QVERIFY(M.open(QIODevice::ReadOnly));
        // trimmed drops the newline that echo appends.
        QCOMPARE(M.readAll().trimmed(), QByteArray("0"));
    }
};

QTEST_MAIN(TestBvkStart)
#include "tst_bvkstart.moc"
