// The viewer window offscreen: opening fixtures, picture, rulers, readout, path, legend, export.
#include "tsuview/TsuFixtures.h"
#include "shared/graphics/RulersWC.h"
#include "support/ModalHelper.h"
#include "tsuview/ViewerRuler.h"
#include "shared/SknPreferences.h"
#include "tsuview/fmMainForm.h"
#include "vortan/graphic/IsoColorForm.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Runs Action and answers the message box it shows; the box's text, or empty if none came.
template <typename F> QString MitMeldung(F Action)
{
    QString Text;
    // The handler is registered before Action runs, so it catches the modal that Action opens. Any
    // modal is closed, but only a QMessageBox sets Text.
    OnNextModal([&](QWidget *W) {
        if (auto *Box = qobject_cast<QMessageBox *>(W))
            Text = Box->text();
        W->close();
    });
    Action();
    return Text;
}

// Renders the form's picture through PaintTo into an RGB32 image; the default 486 x 486 is twice
// the 243 x 243 grid.
QImage Bild(TMainForm &F, QSize S = QSize(486, 486))
{
    QImage B(S, QImage::Format_RGB32);
    QPainter P(&B);
    F.PaintTo(P, S);
    return B;
}

int Schwarz(const QImage &B)
{
    // Counts black pixels over the whole image rather than over a part of it.
    return tsufix::BlackPixels(B, B.rect());
}

} // namespace

// Every test function shares the fixture files in FDir, which initTestCase writes once; Pfad
// builds a file path inside that folder.
class TestTsuView : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    QString FLinear, FPfad, FNurX0, FOhnePfad, FV100;

    QString Pfad(const char *Name) const { return FDir.filePath(QLatin1String(Name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        // F = x + y over 0 ... 1 x 0 ... 2, cell (5, 200) undefined, with a path of 3 points.
        FLinear = Pfad("Linear.tsu");
        FPfad = Pfad("MitPfad.tsu");
        FNurX0 = Pfad("NurX0.tsu");
        FOhnePfad = Pfad("OhnePfad.tsu");
        // Fill samples x + y over the grid, and the second lambda marks which cells are undefined.
        TIsoArrayHolder H;
        tsufix::Fill(H.Grid, 0, 1, 0, 2, [](double x, double y) { return x + y; },
                     [](int i, int j) { return i == 5 && j == 200; });
        // A path with Flags 0 and no points; pictureRulersAndPixelOrder expects it to still enable
        // the path menu item.
        TIsoPath Leer;
        Leer.Flags = 0;
        Leer.Count = 0;
        Leer.X0 = {0.5, 1};
        Leer.XStar = {0.5, 1};
        QVERIFY(IsoArraySaveToFile(H.Grid, FLinear.toStdString(), Leer));
        auto P = std::make_unique<TIsoPath>();
        P->Flags = 0;
        P->X0 = {0.1, 0.2};
        P->XStar = {0.9, 1.8};
        // Count 3 matches the three entries written into Points by index 0, 1 and 2.
        P->Count = 3;
        P->Points[0] = {0.1, 0.2};
        P->Points[1] = {0.1, 1.8};
        P->Points[2] = {0.9, 0.2};
        QVERIFY(IsoArraySaveToFile(H.Grid, FPfad.toStdString(), *P));
        P->Flags = 1; // no optimum: only the X0 marker
        QVERIFY(IsoArraySaveToFile(H.Grid, FNurX0.toStdString(), *P));
        TIsoPath Ohne;
        // filesWithoutPath expects a Flags value of -1 to give a file with no path at all.
        Ohne.Flags = -1;
        QVERIFY(IsoArraySaveToFile(H.Grid, FOhnePfad.toStdString(), Ohne));
        FV100 = Pfad("Alt100.tsu");
        // The version 1.00 fixture is also checked as a file without a path.
        QVERIFY(tsufix::WriteVersion100(FV100.toStdString()));
    }

    void startWithoutFile()
    {
        TMainForm F(SknPrefs());
        QCOMPARE(F.windowTitle(), QStringLiteral("VORTAN-Grafik-Viewer"));
        QCOMPARE(F.minimumSize(), QSize(640, 480));
        QCOMPARE(F.Label("Label4")->text(), QStringLiteral("<Dateiname>"));
        for (const char *L : {"LabelXVal", "LabelYVal", "LabelZVal"})
            QVERIFY(F.Label(L)->text().isEmpty());
        QVERIFY(!F.Button("SpeedButtonEinblenden")->isEnabled());
        QVERIFY(!F.Button("SpeedButtonAusblenden")->isEnabled());
        QVERIFY(!F.Action("GrafikExportieren1")->isEnabled());
        QVERIFY(!F.Action("Iterationsverlaufanzeigen1")->isEnabled());
        QCOMPARE(F.Action("Pallette1")->text(), QStringLiteral("Pallette anzeigen..."));
        QCOMPARE(F.Button("SpeedButtonLaden")->toolTip(), QStringLiteral("Grafik laden"));
        // Nothing loaded: legend, path item and export answer with the same message.
        QCOMPARE(MitMeldung([&] { F.Action("Pallette1")->trigger(); }), TMainForm::NoGraphicMessage());
        QCOMPARE(MitMeldung([&] { F.Button("SpeedButtonFarben")->click(); }), TMainForm::NoGraphicMessage());
        QCOMPARE(MitMeldung([&] { F.TogglePathItem(); }), TMainForm::NoGraphicMessage());
        QVERIFY(!F.PathShown());
        QCOMPARE(MitMeldung([&] { F.ExportDialog(); }), TMainForm::NoGraphicMessage());
        // No picture yet: the button face.
        QCOMPARE(Bild(F).pixel(10, 10), F.palette().color(QPalette::Button).rgb());
    }

    void pictureRulersAndPixelOrder()
    {
        TMainForm F(SknPrefs());
        // The second argument makes a difference to the menus: commandLineLeavesMenus shows that a
        // call with true enables the export and path actions.
        QVERIFY(F.OpenGraphicFile(FLinear, true));
        QCOMPARE(F.FileName(), QFileInfo(FLinear).absoluteFilePath());
        QCOMPARE(F.Label("Label4")->text(), F.FileName());
        const QImage &M = F.MemBmp().Image();
        // The memory picture holds one pixel per cell.
        QCOMPARE(M.size(), QSize(243, 243));
        // Minimum x + y = 0 at cell (1, 1), bottom left: blue; maximum 3 at (243, 243), top right:
        // magenta; the undefined cell (5, 200) at pixel (4, 43): grey 192.
        QCOMPARE(QColor(M.pixel(0, 242)), QColor(0, 0, 255));
        QCOMPARE(QColor(M.pixel(242, 0)), QColor(255, 0, 255));
        QCOMPARE(QColor(M.pixel(4, 43)), QColor(192, 192, 192));
        for (int i = 1; i <= 243; i += 11)
            for (int j = 1; j <= 243; j += 13) {
                const TIsoColor C = IsoArrayCellColor(F.Grid(), i, j);
                // Cell (i, j) lies at column i - 1 and row 243 - j, so rows run upward from the
                // bottom. The undefined cell (5, 200) maps to column 4 and row 243 - 200 = 43.
                QCOMPARE(M.pixel(i - 1, 243 - j), qRgb(IsoColorRed(C), IsoColorGreen(C), IsoColorBlue(C)));
            }
        // Stretched without smoothing: each cell is a 2 x 2 block at twice the size.
        const QImage B = Bild(F);
        // Pixel (4, 43) becomes the block from (8, 86) to (9, 87) in the 486 x 486 rendering.
        QCOMPARE(B.pixel(8, 86), M.pixel(4, 43));
        QCOMPARE(B.pixel(9, 87), M.pixel(4, 43));
        auto *R1 = F.findChild<TRulerWC *>(QStringLiteral("RulerWC1"));
        auto *R2 = F.findChild<TRulerWC *>(QStringLiteral("RulerWC2"));
        // Each ruler shows the grid's range on its axis: 0 ... 1 for x and 0 ... 2 for y.
        QCOMPARE(R1->LeftValue(), 0.0);
        QCOMPARE(R1->RightValue(), 1.0);
        QCOMPARE(R2->LeftValue(), 0.0);
        QCOMPARE(R2->RightValue(), 2.0);
        QVERIFY(!R2->Horizontal());
        QVERIFY(F.Action("GrafikExportieren1")->isEnabled());
        QVERIFY(F.Action("Iterationsverlaufanzeigen1")->isEnabled()); // a path of no points is a path
    }

    void readout()
    {
        TMainForm F(SknPrefs());
        F.resize(700, 560);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QVERIFY(F.OpenGraphicFile(FLinear));
        // The readout works in paint box pixels, so the corners are taken from the box's real size
        // after the window is shown.
        const QSize S = F.PaintBox()->size();
        // Bottom left: grid point (0, 0), F = 0.
        F.ShowValueAt(0, S.height() - 1);
        QCOMPARE(F.Label("LabelXVal")->text(), QStringLiteral("0"));
        QCOMPARE(F.Label("LabelYVal")->text(), QStringLiteral("0"));
        QCOMPARE(F.Label("LabelZVal")->text(), QStringLiteral("0"));
        // Top right: (1, 2), F = 3.
        F.ShowValueAt(S.width() - 1, 0);
        QCOMPARE(F.Label("LabelXVal")->text(), QStringLiteral("1"));
        QCOMPARE(F.Label("LabelYVal")->text(), QStringLiteral("2"));
        QCOMPARE(F.Label("LabelZVal")->text(), QStringLiteral("3"));
        // The undefined cell (5, 200): x = 4/242, y = 2 * 199/242.
        const TViewerReadout R = ViewerReadoutAt(F.Grid(), 0, 1, 0, 2, 243, 243, 4, 43);
        QVERIFY(R.Valid);
        QVERIFY(!R.FDefined);
        QVERIFY(qAbs(R.X - 4.0 / 242) < 1e-12);
        QVERIFY(qAbs(R.Y - 398.0 / 242) < 1e-12);
        // Scales the same cell onto the real paint box, again by size less one, and flips the row,
        // so that ShowValueAt lands on cell (5, 200).
        const int PX = qRound(4.0 / 242 * (S.width() - 1)), PY = S.height() - 1 - qRound(199.0 / 242 * (S.height() - 1));
        F.ShowValueAt(PX, PY);
        QCOMPARE(F.Label("LabelZVal")->text(), QStringLiteral("[undefiniert]"));
        // Outside the picture the readout is emptied.
        F.ShowValueAt(-1, 5);
        QVERIFY(F.Label("LabelXVal")->text().isEmpty());
        QVERIFY(F.Label("LabelZVal")->text().isEmpty());
        F.ShowValueAt(5, S.height());
        QVERIFY(F.Label("LabelYVal")->text().isEmpty());
        // A box of one pixel cannot divide by its width less one.
        QVERIFY(!ViewerReadoutAt(F.Grid(), 0, 1, 0, 2, 1, 1, 0, 0).Valid);
    }

    void pathButtonsAndOverlay()
    {
        TMainForm F(SknPrefs());
        F.show();
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        QToolButton *Ein = F.Button("SpeedButtonEinblenden"), *Aus = F.Button("SpeedButtonAusblenden");
        QVERIFY(Ein->isEnabled());
        QVERIFY(!Aus->isEnabled());
        // This size differs from the default 486 used by Bild.
        const QSize S(487, 487);
        // No black pixel may appear before the path is switched on.
        QCOMPARE(Schwarz(Bild(F, S)), 0);
        Ein->click();
        QVERIFY(F.PathShown());
        QVERIFY(!Ein->isEnabled());
        QVERIFY(Aus->isEnabled());
        // 487 x 487 over 0 ... 1 x 0 ... 2: 486 pixels per unit in x, 243 in y. Points
        // (0.1, 0.2) -> (0.1, 1.8) -> (0.9, 0.2) -> X* (0.9, 1.8). The first segment is the
        // column round(48.6) = 49 from row 486 - 49 = 437 up to row 49; its middle is (49, 243).
        const QImage Mit = Bild(F, S);
        // Masking drops the alpha byte, so only a pure black RGB value matches.
        QCOMPARE(Mit.pixel(49, 243) & 0xFFFFFF, 0u);
        QCOMPARE(Mit.pixel(49, 100) & 0xFFFFFF, 0u);
        // More than 300 black pixels show that the whole polyline is drawn, not only the markers.
        QVERIFY(Schwarz(Mit) > 300);
        // X0 marker: white in the circle's centre; X* marker likewise at (437, 49).
        QCOMPARE(Mit.pixel(49, 437) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(Mit.pixel(437, 49) & 0xFFFFFF, 0xFFFFFFu);
        Aus->click();
        QVERIFY(!F.PathShown());
        // After the path is switched off, the picture is free of black again.
        QCOMPARE(Schwarz(Bild(F, S)), 0);
        // The menu item does the same.
        F.Action("Iterationsverlaufanzeigen1")->trigger();
        QVERIFY(F.PathShown());
        F.Action("Iterationsverlaufanzeigen1")->trigger();
        QVERIFY(!F.PathShown());
    }

    void onlyX0WithoutOptimum()
    {
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FNurX0, true));
        // A Flags value of 1 keeps the path but reports no optimum.
        QVERIFY(F.HasPath());
        QVERIFY(!F.HasOptimum());
        F.Button("SpeedButtonEinblenden")->click();
        const QImage B = Bild(F, QSize(487, 487));
        // A nonzero pixel at the first segment's middle shows that no line is drawn there.
        QVERIFY(B.pixel(49, 243) & 0xFFFFFF); // no line
        QCOMPARE(B.pixel(49, 437) & 0xFFFFFF, 0xFFFFFFu); // the X0 marker
        QVERIFY((B.pixel(437, 49) & 0xFFFFFF) != 0xFFFFFFu); // no X* marker
    }

    void filesWithoutPath()
    {
        // Both the Flags -1 file and the version 1.00 file must leave every path control disabled.
        for (const QString &N : {FOhnePfad, FV100}) {
            TMainForm F(SknPrefs());
            QVERIFY(F.OpenGraphicFile(N, true));
            QVERIFY(!F.HasPath());
            QVERIFY(!F.Button("SpeedButtonEinblenden")->isEnabled());
            QVERIFY(!F.Button("SpeedButtonAusblenden")->isEnabled());
            QVERIFY(!F.Action("Iterationsverlaufanzeigen1")->isEnabled());
        }
        // Version 1.00: F = x + y read from the hand-written cells; top right is the maximum 3.
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FV100));
        // YMax comes from the version 1.00 file's own range.
        QCOMPARE(F.YMax(), 2.0);
        QCOMPARE(QColor(F.MemBmp().Image().pixel(242, 0)), QColor(255, 0, 255));
        QCOMPARE(QColor(F.MemBmp().Image().pixel(0, 242)), QColor(0, 0, 255));
    }

    void legend()
    {
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FLinear, true));
        QStringList Texte;
        QString Titel;
        // Only a TIsoColorForm has its title and value labels read; any other modal is just
        // closed.
        OnNextModal([&](QWidget *W) {
            if (auto *L = qobject_cast<TIsoColorForm *>(W)) {
                Titel = L->windowTitle();
                // The legend's value labels are numbered 1 to 11.
                for (int K = 1; K <= 11; ++K)
                    Texte << L->ValueLabel(K)->text();
            }
            W->close();
        });
        F.Button("SpeedButtonFarben")->click();
        QCOMPARE(Titel, QStringLiteral("Farben"));
        // Range 0 ... 3, alpha 1: 0, 0.3, ..., 3.
        QCOMPARE(Texte.size(), 11);
        QCOMPARE(Texte.first(), QStringLiteral("0"));
        QCOMPARE(Texte[5], QStringLiteral("1.5"));
        QCOMPARE(Texte.last(), QStringLiteral("3"));
    }

    void commandLineLeavesMenus()
    {
        TMainForm F(SknPrefs());
        // A command-line open sets the file and enables the path button, but it leaves both menu
        // actions disabled; only the later call to OpenGraphicFile with true enables them.
        F.OpenCommandLineFile({FPfad});
        QCOMPARE(F.FileName(), QFileInfo(FPfad).absoluteFilePath());
        QVERIFY(F.Button("SpeedButtonEinblenden")->isEnabled());
        QVERIFY(!F.Action("GrafikExportieren1")->isEnabled());
        QVERIFY(!F.Action("Iterationsverlaufanzeigen1")->isEnabled());
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        QVERIFY(F.Action("GrafikExportieren1")->isEnabled());
        QVERIFY(F.Action("Iterationsverlaufanzeigen1")->isEnabled());
    }

    void nameKeepsItsCase()
    {
        // Both the name and the extension mix upper and lower case, and FileName must return the
        // name unchanged.
        const QString Gemischt = Pfad("Gross.Klein.TSU");
        QVERIFY(QFile::copy(FLinear, Gemischt));
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(Gemischt));
        QCOMPARE(F.FileName(), Gemischt);
    }

    void failingOpens_data()
    {
        QTest::addColumn<QString>("Art");
        // Each row names one way of making the open fail.
        for (const char *A : {"missing", "empty name", "cut", "foreign", "size 563637", "nan point", "zero alpha",
                              "folder", "named pipe"})
            QTest::newRow(A) << QString::fromLatin1(A);
    }

    void failingOpens()
    {
        QFETCH(QString, Art);
        QByteArray Daten;
        {
            // Every row starts from the bytes of FPfad, a valid file that has a path.
            QFile In(FPfad);
            QVERIFY(In.open(QIODevice::ReadOnly));
            Daten = In.readAll();
        }
        QString Ziel = Pfad("kaputt.tsu");
        // All rows share the name kaputt.tsu, so a leftover from an earlier row is removed first;
        // mkfifo would also fail on an existing file.
        QFile::remove(Ziel);
        // The rows missing, empty name, folder and named pipe write no data. The named pipe row
        // leaves a FIFO at the path.
        if (Art == QLatin1String("missing"))
            Ziel = Pfad("fehlt.tsu");
        else if (Art == QLatin1String("empty name"))
            Ziel.clear();
        else if (Art == QLatin1String("folder"))
            Ziel = FDir.path();
        else if (Art == QLatin1String("named pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(Ziel).constData(), 0600), 0);
        else {
            // The copy is cut at a fixed byte offset.
            if (Art == QLatin1String("cut"))
                Daten.truncate(2109 * 256);
            else if (Art == QLatin1String("foreign"))
                Daten.replace(0, 13, "[VELMAR-2.00]");
            else if (Art == QLatin1String("size 563637"))
                Daten.resize(563637, '\0');
            else if (Art == QLatin1String("nan point")) {
                const double NaN = std::nan("");
                std::memcpy(Daten.data() + 2109 * 256 + 96 + 16, &NaN, 8); // point 2, x
            } else if (Art == QLatin1String("zero alpha")) {
                const double Null = 0;
                // Writes 0.0 over eight bytes at offset 64.
                std::memcpy(Daten.data() + 64, &Null, 8);
            }
            QFile Out(Ziel);
            QVERIFY(Out.open(QIODevice::WriteOnly));
            Out.write(Daten);
        }
        TMainForm F(SknPrefs());
        // A good file with its path shown is loaded first, so the checks below prove that the
        // failed open clears the earlier state.
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        F.Button("SpeedButtonEinblenden")->click();
        // The failed open must report OpenMessage in a message box, which MitMeldung closes.
        QCOMPARE(MitMeldung([&] { QVERIFY(!F.OpenGraphicFile(Ziel, true)); }), TMainForm::OpenMessage());
        QVERIFY(F.FileName().isEmpty());
        QVERIFY(F.Label("Label4")->text().isEmpty());
        QVERIFY(!F.HasPath());
        QVERIFY(!F.PathShown());
        QVERIFY(!F.Button("SpeedButtonEinblenden")->isEnabled());
        QVERIFY(!F.Button("SpeedButtonAusblenden")->isEnabled());
        QVERIFY(!F.Action("GrafikExportieren1")->isEnabled());
        // A cleared grid: grey 160 everywhere; the rulers keep the previous ranges.
        const QImage &M = F.MemBmp().Image();
        QCOMPARE(QColor(M.pixel(0, 0)), QColor(160, 160, 160));
        QCOMPARE(QColor(M.pixel(242, 242)), QColor(160, 160, 160));
        // XMax stays at the 1.0 taken from FPfad.
        QCOMPARE(F.XMax(), 1.0);
    }

    void exportPictures_data()
    {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Filter");
        QTest::addColumn<QString>("Datei");
        QTest::addColumn<QByteArray>("Format");
        // With no extension typed, filter 1 appends .bmp and filter 2 appends .jpg. A typed
        // extension decides the format in any letter case.
        QTest::newRow("bitmap filter, no extension") << "a" << 1 << "a.bmp" << QByteArray("bmp");
        QTest::newRow("jpeg filter, no extension") << "b" << 2 << "b.jpg" << QByteArray("jpeg");
        QTest::newRow("typed .jpeg wins over filter 1") << "c.jpeg" << 1 << "c.jpeg" << QByteArray("jpeg");
        QTest::newRow("typed .BMP wins over filter 2") << "d.BMP" << 2 << "d.BMP" << QByteArray("bmp");
    }

    void exportPictures()
    {
        QFETCH(QString, Name);
        QFETCH(int, Filter);
        QFETCH(QString, Datei);
        QFETCH(QByteArray, Format);
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        // The path is switched on before the export, so the BMP checks below show that the export
        // leaves it out.
        F.Button("SpeedButtonEinblenden")->click();
        QVERIFY(F.ExportPicture(Pfad(qPrintable(Name)), Filter));
        QImageReader R(Pfad(qPrintable(Datei)));
        QCOMPARE(R.format(), Format);
        const QImage B = R.read();
        // The exported picture is 256 x 256.
        QCOMPARE(B.size(), QSize(256, 256));
        // Pixels are compared only for BMP, since JPEG compression changes pixel values.
        if (Format == "bmp") {
            // Without the path: the first segment's middle keeps the grid's colour.
            QVERIFY((B.pixel(26, 128) & 0xFFFFFF) != 0);
            // The bottom-left pixel holds the minimum's pure blue.
            QCOMPARE(B.pixel(0, 255), qRgb(0, 0, 255));
        }
    }

    void rulerDistances_data()
    {
        QTest::addColumn<int>("RulerStart");
        QTest::addColumn<int>("RulerLength");
        QTest::addColumn<int>("BoxStart");
        QTest::addColumn<int>("BoxLength");
        QTest::addColumn<int>("Left");
        QTest::addColumn<int>("Right");
        // The scale's last pixel is the ruler's length minus its right distance.
        QTest::newRow("top ruler over the whole window") << 0 << 640 << 41 << 557 << 41 << 43;
        QTest::newRow("top ruler, window moved") << 10 << 900 << 51 << 817 << 41 << 43;
        QTest::newRow("left ruler beside the picture") << 25 << 400 << 25 << 400 << 0 << 1;
        QTest::newRow("picture before the ruler") << 50 << 100 << 40 << 100 << 0 << 11;
    }
    void rulerDistances()
    {
        QFETCH(int, RulerStart);
        QFETCH(int, RulerLength);
        QFETCH(int, BoxStart);
        QFETCH(int, BoxLength);
        QFETCH(int, Left);
        QFETCH(int, Right);
        const TViewerRulerDists D = ViewerRulerDists(RulerStart, RulerLength, BoxStart, BoxLength);
        QCOMPARE(D.Left, Left);
        QCOMPARE(D.Right, Right);
    }

    // A value stands on the rulers where the picture draws it, from the first show on.
    void rulersLineUpWithThePicture()
    {
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        auto *R1 = F.findChild<TRulerWC *>(QStringLiteral("RulerWC1"));
        auto *R2 = F.findChild<TRulerWC *>(QStringLiteral("RulerWC2"));
        // Picture pixels as the path overlay maps them: x = 0 ... 1, y = 0 ... 2.
        auto Check = [&] {
            const QRect Box = F.PaintBox()->geometry();
            for (double X : {0.0, 0.1, 0.35, 0.9, 1.0}) {
                const int Px = Box.x() + int(std::lround(X * (Box.width() - 1)));
                if (R1->x() + R1->ValueToPixel(X) != Px) return false;
            }
            for (double Y : {0.0, 0.2, 1.3, 2.0}) {
                const int Py = Box.y() + (Box.height() - 1) - int(std::lround(Y / 2 * (Box.height() - 1)));
                if (R2->y() + R2->ValueToPixel(Y) != Py) return false;
            }
            return true;
        };
        QVERIFY(Check());
        F.resize(900, 700);
        // QTRY_COMPARE polls until the relayout has given the paint box its new width.
        QTRY_COMPARE(F.PaintBox()->width(), 900 - 41 - 42);
        QVERIFY(Check());

        // The vertical scale reaches the ruler's ends: its end labels, 0 at the bottom and 2 at the
        // top, still stand whole inside it, in the window's own font.
        QImage B(R2->size(), QImage::Format_RGB32);
        QPainter P(&B);
        TPainterDevice Dev(&P);
        // Painting the ruler through a recording device keeps every text call and its extent
        // available for inspection.
        TRecordingDevice Rec(&Dev);
        R2->PaintTo(Rec);
        const auto Texts = Rec.CallsOf("Text");
        QVERIFY(Texts.size() >= 3);
        QCOMPARE(Texts.front()->Text, std::string("0"));
        QCOMPARE(Texts.back()->Text, std::string("2"));
        for (const TDrawCall *T : Texts) {
            const TTextExtent E = Rec.TextExtent(T->Text);
            // The call's first two arguments give the label's top left corner, and the recorded
            // extent gives its size; the whole rectangle must fit inside the ruler.
            const QRect Label(T->Args[0], T->Args[1], E.Width, E.Height);
            QVERIFY2(QRect(QPoint(), R2->size()).contains(Label),
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(QString::fromStdString(T->Text)).arg(Label.top()).arg(Label.bottom())));
        }
    }

    // "Grafik exportieren" asks in German and starts beside the picture.
    void exportDialogCaptionAndFolder()
    {
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FPfad, true));
        QString Title, Folder;
        // Rejecting the dialog reads its caption and folder without exporting anything.
        OnNextModalOf<QFileDialog>([&](QFileDialog *D) {
            Title = D->windowTitle();
            Folder = D->directory().absolutePath();
            D->reject();
        });
        F.ExportDialog();
        QCOMPARE(Title, QStringLiteral("Grafik exportieren"));
        QCOMPARE(Folder, QFileInfo(FPfad).absolutePath());
    }

    // The open dialog starts in the folder of the settings the viewer was given and remembers
    // the chosen file's folder there, not in the program's own settings.
    void openDialogUsesTheGivenSettings()
    {
        QTemporaryDir Start;
        QVERIFY(Start.isValid());
        TSKNPreferences Prefs;
        // Gives these preferences the defaults plus their own start folder; Program keeps the
        // global value so the test can check that it stays unchanged.
        RegisterSknDefaults(Prefs, "/opt/bvk/");
        Prefs.SetText("Directories", "TsuUserDirectory", Start.path().toStdString() + "/");
        const std::string Program = SknPrefs().GetText("Directories", "TsuUserDirectory");
        TMainForm F(Prefs);
        QString Folder;
        OnNextModalOf<QFileDialog>([&](QFileDialog *D) {
            Folder = D->directory().absolutePath();
            // Selecting FPfad and accepting the dialog opens that file.
            D->selectFile(FPfad);
            static_cast<QDialog *>(D)->accept();
        });
        F.OpenDialog();
        QCOMPARE(Folder, QDir(Start.path()).absolutePath());
        QCOMPARE(QFileInfo(F.FileName()).absoluteFilePath(), QFileInfo(FPfad).absoluteFilePath());
        // The remembered folder is stored with a trailing slash.
        QCOMPARE(QString::fromStdString(Prefs.GetText("Directories", "TsuUserDirectory")),
                 QFileInfo(FPfad).absolutePath() + QLatin1Char('/'));
        QCOMPARE(SknPrefs().GetText("Directories", "TsuUserDirectory"), Program);
    }

    void exportIntoMissingFolderFails()
    {
        TMainForm F(SknPrefs());
        QVERIFY(F.OpenGraphicFile(FLinear, true));
        // The target folder gibtsnicht is never created, so saving must fail with this message.
        QCOMPARE(MitMeldung([&] { QVERIFY(!F.ExportPicture(Pfad("gibtsnicht/x.bmp"), 1)); }),
                 QStringLiteral("Das Speichern der Grafik hat nicht geklappt!"));
    }

    void memoryBitmapFails()
    {
        TMainForm F(SknPrefs());
        // Allocate is replaced so that every request returns a null image.
        F.MemBmp().Allocate = [](QSize) { return QImage(); };
        QStringList Meldungen;
        OnNextModal([&](QWidget *W) {
            if (auto *Box = qobject_cast<QMessageBox *>(W))
                Meldungen << Box->text();
            W->close();
        });
        // The open still succeeds, but exactly one message, the memory message, must appear.
        QVERIFY(F.OpenGraphicFile(FLinear, true));
        QCOMPARE(Meldungen, QStringList{TMemBmpDev::MemoryMessage()});
        QVERIFY(!F.MemBmp().IsOpen());
        // Without a memory picture, painting falls back to the button face colour.
        QCOMPARE(Bild(F).pixel(100, 100), F.palette().color(QPalette::Button).rgb());
    }
};

QTEST_MAIN(TestTsuView)
#include "tst_tsuview.moc"
