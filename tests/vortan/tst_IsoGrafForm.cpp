// The graphic window on the engine objective of a formula problem, offscreen: calculation and
// batch flags, options, axes after n shrank, readout, click to set X0, saving.
#include "vortan/IsoTestProject.h"

#include "support/ModalHelper.h"
#include "support/PaintCounter.h"
#include "support/TempDir.h"

#include "shared/FlEditCo.h"
#include "shared/SknPreferences.h"
#include "vortan/engine/IsoGraphicFile.h"
#include "vortan/fmIsoOptionsForm.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/graphic/IsoGraph2D.h"
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"
#include "shared/ui/FltEdit.h"
#include "shared/graphics/RulersWC.h"

#include <QAction>
#include <QFont>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <QMessageBox>
#include <QPainter>
#include <QSet>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The dialog's controls by name.
struct TOptions {
    QWidget *D;
    template <class T> T *Get(const char *Name) const
    {
        T *W = D->findChild<T *>(QLatin1String(Name));
        if (!W)
            qFatal("control %s missing", Name);
        return W;
    }
    QComboBox *Combo(const char *N) const { return Get<QComboBox>(N); }
    TFltEdit *Edit(const char *N) const { return Get<TFltEdit>(N); }
    QRadioButton *Radio(const char *N) const { return Get<QRadioButton>(N); }
    QPushButton *Button(const char *N) const { return Get<QPushButton>(N); }
};

QString In(const TTempDir &D, const char *Name)
{
    return QString::fromStdString(D.File(Name));
}

bool Finished(const TIsoGrafForm &W)
{
    return W.StatusText().startsWith(QStringLiteral("Berechnung der Isoflächengrafik ist abgeschlossen."));
}

// Pixel of a world point on the 2D plot.
QPoint PixelOf(const TIsoGrafForm &W, double X, double Y)
{
    const TIsoAxisConfig &C = W.AxisConfig();
    const int Wd = W.Plot2D()->width(), H = W.Plot2D()->height();
    return {int(std::lround((X - C.XMin) / (C.XMax - C.XMin) * (Wd - 1))),
            int(std::lround((H - 1) - (Y - C.YMin) / (C.YMax - C.YMin) * (H - 1)))};
}

int ThreadsOfThisProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Answers the next message box, keeping its text.
void AnswerMessage(QString &Text)
{
    OnNextModalOf<QMessageBox>([&Text](QMessageBox *B) {
        Text = B->text();
        B->accept();
    });
}

// Shows W in Area (1000 x 800) and gives its frame the size Frame (an empty one: its smallest).
QMdiSubWindow *ShowInArea(QMdiArea &Area, TIsoGrafForm &W, QSize Frame)
{
    Area.resize(1000, 800);
    Area.show();
    QMdiSubWindow *Sub = Area.addSubWindow(&W);
    Sub->show();
    Sub->resize(Frame);
    return Sub;
}

} // namespace

class TestIsoGrafForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The finest pass takes long under sanitizers; "Fein" is enough here.
        SknPrefs().SetInteger("IsoCalc", "StartResVTW", 1);
        SknPrefs().SetInteger("IsoCalc", "AutoResVTW", 3);
        SknPrefs().SetInteger("IsoCalc", "RefreshTimer", 20);
    }

    void firstPictureIsComputedAfterTheBatch()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QCOMPARE(W.XVariable(), 1);
        QCOMPARE(W.AxisConfig().XMin, -6.0);
        QCOMPARE(W.AxisConfig().YMax, 6.0);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        QCOMPARE(W.CalcStarts(), 1);
        QVERIFY(!W.ActionStop()->isEnabled());
        QVERIFY(W.ActionStart()->isEnabled());
        // Himmelblau at (3, 2) is 0, the grid point there is computed (block size 3 at i = 154).
        double V;
        uint16_t Flags;
        QVERIFY(IsoArrayValueAt(W.Grid(), V, Flags, -6 + 12.0 / 242 * 153, 2));
        QCOMPARE(Flags & 3, 3);
        // The colour panel shows the legend values from the minimum up.
        QVERIFY(W.PaletteLabel(1)->text() != QStringLiteral("---"));
        // The picture holds many colours.
        QSet<QRgb> Colours;
        const QImage &Img = W.Plot2D()->Image();
        for (int y = 0; y < Img.height(); y += 3)
            for (int x = 0; x < Img.width(); x += 3)
                Colours.insert(Img.pixel(x, y));
        QVERIFY2(Colours.size() > 24, qPrintable(QString::number(Colours.size())));
    }

    void unchangedBoundsStartNothing()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        const int Starts = W.CalcStarts(), Repaints = W.Repaints2D();
        TVortanData &D = P->FEngine.Data();
        // The same bounds and vectors again: no restart, no repaint.
        W.BatchBegin();
        W.SetBounds(D.XMin.data(), D.XMax.data(), true);
        W.SetStartVector(D.X0.data());
        W.SetOptVector(D.XStar.data(), true);
        W.BatchEnd();
        QCOMPARE(W.CalcStarts(), Starts);
        QCOMPARE(W.Repaints2D(), Repaints);
        // A new start vector repaints only.
        D.X0[0] = 1;
        W.SetStartVector(D.X0.data());
        QCOMPARE(W.CalcStarts(), Starts);
        QCOMPARE(W.Repaints2D(), Repaints + 1);
        // One changed upper bound restarts (and derives the new range).
        D.XMax[1] = 5;
        W.SetBounds(D.XMin.data(), D.XMax.data(), true);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        QCOMPARE(W.AxisConfig().YMax, 5.0);
        QVERIFY(W.ActionStop()->isEnabled()); // the new pass is under way
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        // Not compiled: the objective hand-over starts nothing.
        W.SetFxMethod(false, P->FEngine.FxMethod());
        QCOMPARE(W.CalcStarts(), Starts + 1);
    }

    // The project brackets its windows twice when a new start vector comes in (vectors, then their
    // re-evaluation): the second bracket stops the calculation the first one started, and must
    // restart it rather than leave the old picture standing.
    void bracketOverARunningCalculationRestartsIt()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        TVortanData &D = P->FEngine.Data();
        D.XMax[1] = 5;
        W.SetBounds(D.XMin.data(), D.XMax.data(), true);
        QVERIFY(W.ActionStop()->isEnabled());
        // (A pass the worker has not picked up yet is not stopped at all; either way the picture
        // has to be finished in the end.)
        W.BatchBegin();
        W.SetStartVector(D.X0.data());
        W.BatchEnd();
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        double V;
        uint16_t Flags;
        QVERIFY(IsoArrayValueAt(W.Grid(), V, Flags, 3, 2));
        QCOMPARE(Flags & 3, 3);
    }

    // A bound changed while a picture is computed (outside a batch, as the bounds dialog of a
    // vector view hands it on): the finished picture is the one of the new range, under rulers
    // of the new range, and the readout reads the objective at the point under the mouse.
    void boundsChangedDuringTheCalculationGiveTheNewRange()
    {
        SknPrefs().SetInteger("IsoCalc", "AutoResVTW", 4); // every grid point its own value
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QVERIFY(QTest::qWaitForWindowExposed(&W));
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        W.ActionStart()->trigger();
        QVERIFY(W.ActionStop()->isEnabled());
        TVortanData &D = P->FEngine.Data();
        D.XMax[0] = 2;
        W.SetBounds(D.XMin.data(), D.XMax.data(), true);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W) && !W.CalcRunning(), 20000);
        // The ruler above the picture spans x1's new range, the one at the left x2's.
        QStringList Spans;
        for (const TRulerWC *R : W.findChildren<TRulerWC *>())
            Spans << QStringLiteral("%1 %2").arg(R->LeftValue()).arg(R->RightValue());
        Spans.sort();
        QCOMPARE(Spans, QStringList({QStringLiteral("-6 2"), QStringLiteral("-6 6")}));
        const auto Himmelblau = [](double X, double Y) {
            return (X * X + Y - 11) * (X * X + Y - 11) + (Y * Y + X - 7) * (Y * Y + X - 7);
        };
        // Two of the minima and points near the corners of the new range.
        for (const auto &[X, Y] : {std::pair{-2.805118, 3.131312}, {-3.779310, -3.283186}, {-5.9, 5.9}, {1.9, -5.9}}) {
            QTest::mouseMove(W.Plot2D(), PixelOf(W, X, Y));
            QTRY_VERIFY(W.Readout().Valid && W.Readout().FDefined);
            const TIsoReadout R = W.Readout();
            // The readout's grid point lies next to the point asked for (grid steps 8 / 242 and 12 / 242).
            QVERIFY2(std::fabs(R.X - X) <= 8.0 / 242 && std::fabs(R.Y - Y) <= 12.0 / 242,
                     qPrintable(QStringLiteral("%1, %2").arg(R.X).arg(R.Y)));
            QVERIFY2(std::fabs(R.F - Himmelblau(R.X, R.Y)) <= 1e-9 * (1 + std::fabs(R.F)),
                     qPrintable(QStringLiteral("F(%1, %2) = %3").arg(R.X).arg(R.Y).arg(R.F)));
        }
    }

    // F1 opens the help page at the window's and the dialog's own topic; "Hilfethemen" the list.
    void helpKeyOpensTheOwnTopic()
    {
        const QString Folder = QCoreApplication::applicationDirPath() + QStringLiteral("/hilfe");
        const QString Page = Folder + QStringLiteral("/selkanhilfe.html");
        const bool Made = !QFileInfo::exists(Page);
        if (Made) {
            QVERIFY(QDir().mkpath(Folder));
            QVERIFY(QFile::copy(QStringLiteral(BVK_TEST_DATA "/../../source/selkan/hilfe/selkanhilfe.html"), Page));
        }
        TVortanMainForm Main(SknPrefs());
        QStringList Topics;
        Main.Starters.OpenUrl = [&Topics](const QUrl &U) {
            Topics << U.fragment();
            return true;
        };
        Main.show();
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false;
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.setParent(&Main);
        W.show();
        QWidget *Focus = W.AlphaTrackBar();
        QTest::keyClick(Focus, Qt::Key_F1);
        W.ShowPage(1);
        QTest::keyClick(Focus, Qt::Key_F1);
        W.ShowPage(0);
        OnNextModalOf<TIsoOptionsForm>([](TIsoOptionsForm *D) {
            QTest::keyClick(D->focusWidget() ? D->focusWidget() : D, Qt::Key_F1);
            D->reject();
        });
        W.ShowOptions();
        Main.Action("aShowHelpContent")->trigger();
        if (Made) QDir(Folder).removeRecursively();
        QCOMPARE(Topics, (QStringList{QStringLiteral("zf-grafik-2d"), QStringLiteral("zf-grafik-3d"),
                                      QStringLiteral("zf-grafik-einstellungen"), QStringLiteral("themen")}));
    }

    void optionsRefuseAndSwap()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false; // nothing runs meanwhile
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QString First, Second;
        bool StillOpen = false;
        OnNextModalOf<TIsoOptionsForm>([&](TIsoOptionsForm *D) {
            const TOptions F{D};
            QVERIFY(F.Radio("rbBounds")->isChecked()); // the ranges are the bounds
            QVERIFY(!F.Edit("edXMin")->isEnabled());
            F.Combo("cbYAxis")->setCurrentIndex(0);
            AnswerMessage(First);
            F.Button("Button_OK")->click();
            StillOpen = D->isVisible();
            F.Combo("cbYAxis")->setCurrentIndex(1);
            F.Radio("rbRanges")->setChecked(true);
            F.Edit("edXMin")->SetValue(1);
            F.Edit("edXMax")->SetValue(1.0005);
            AnswerMessage(Second);
            F.Button("Button_OK")->click();
            F.Edit("edXMin")->SetValue(3);
            F.Edit("edXMax")->SetValue(1);
            F.Button("btnSwap")->click();
            F.Button("Button_OK")->click();
        });
        W.ShowOptions();
        QCOMPARE(First, QStringLiteral("x- und y-Achse mit gleicher Variablenzuordnung!"));
        QCOMPARE(Second, QStringLiteral("Der Bildauschnitt für die x-Achse ist zu klein!"));
        QVERIFY(StillOpen);
        // Swapped axes, the x range ordered.
        QCOMPARE(W.XVariable(), 2);
        QCOMPARE(W.YVariable(), 1);
        QCOMPARE(W.AxisConfig().XMin, 1.0);
        QCOMPARE(W.AxisConfig().XMax, 3.0);
        QCOMPARE(W.ReadoutLabel(0)->text(), QStringLiteral("x2="));
    }

    // Once the axes are swapped, the dialog opens on the window's own axes (x2 across, x1 up)
    // and an unchanged OK is taken without a word.
    void optionsShowTheSwappedAxes()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false; // nothing runs meanwhile
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        OnNextModalOf<TIsoOptionsForm>([](TIsoOptionsForm *D) {
            TOptions{D}.Button("btnSwap")->click();
            TOptions{D}.Button("Button_OK")->click();
        });
        W.ShowOptions();
        QCOMPARE(W.XVariable(), 2);
        QCOMPARE(W.YVariable(), 1);
        QString XText, YText, Refusal;
        bool Closed = false;
        OnNextModalOf<TIsoOptionsForm>([&](TIsoOptionsForm *D) {
            const TOptions F{D};
            XText = F.Combo("cbXAxis")->currentText();
            YText = F.Combo("cbYAxis")->currentText();
            // A refusal's message box is answered from its own loop.
            QTimer::singleShot(0, D, [&Refusal] {
                if (auto *B = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    Refusal = B->text();
                    B->accept();
                }
            });
            F.Button("Button_OK")->click();
            Closed = !D->isVisible();
            if (!Closed)
                D->reject();
        });
        W.ShowOptions();
        QCOMPARE(XText, QStringLiteral("x2 = X[2]"));
        QCOMPARE(YText, QStringLiteral("x1 = X[1]"));
        QCOMPARE(Refusal, QString());
        QVERIFY(Closed);
        QCOMPARE(W.XVariable(), 2);
        QCOMPARE(W.YVariable(), 1);
    }

    void alphaEditTakesCommaAndRefusesMinus()
    {
        TIsoAxisConfig C;
        TIsoOptionsForm D(nullptr, C, 2, nullptr, nullptr, SknPrefs());
        D.show();
        const TOptions F{&D};
        QVERIFY(!F.Radio("rbBounds")->isEnabled());
        F.Get<QLineEdit>("edAlpha")->setFocus();
        F.Get<QLineEdit>("edAlpha")->clear();
        QTest::keyClicks(F.Get<QLineEdit>("edAlpha"), QStringLiteral("0-,5"));
        QCOMPARE(F.Get<QLineEdit>("edAlpha")->text(), QStringLiteral("0.5"));
        QCOMPARE(F.Get<QSlider>("tbAlpha")->value(), TrackBarPosition(0.5, 0, 100, 10, 0.01, 5));
        F.Get<QLineEdit>("edAlpha")->setText(QStringLiteral("x"));
        emit F.Get<QLineEdit>("edAlpha")->editingFinished();
        QCOMPARE(F.Get<QLineEdit>("edAlpha")->text(), QStringLiteral("0.2"));
    }

    void shrinkingNMovesTheAxes()
    {
        std::unique_ptr<TIsoTestProject> P(
            new TIsoTestProject("x1+x2+x3+x4^2+x5^2", {{-1, 1}, {-2, 2}, {-3, 3}, {-4, 4}, {-5, 5}}));
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        OnNextModalOf<TIsoOptionsForm>([](TIsoOptionsForm *D) {
            TOptions{D}.Combo("cbXAxis")->setCurrentIndex(3);
            TOptions{D}.Combo("cbYAxis")->setCurrentIndex(4);
            emit TOptions{D}.Combo("cbXAxis")->activated(3);
            TOptions{D}.Button("Button_OK")->click();
        });
        W.ShowOptions();
        QCOMPARE(W.XVariable(), 4);
        QCOMPARE(W.YVariable(), 5);
        QCOMPARE(W.AxisConfig().YMax, 5.0);
        const int Starts = W.CalcStarts();
        P->FEngine.Data().N = 3;
        W.SetBounds(P->FEngine.Data().XMin.data(), P->FEngine.Data().XMax.data(), false);
        QCOMPARE(W.XVariable(), 1);
        QCOMPARE(W.YVariable(), 2);
        QCOMPARE(W.AxisConfig().XMax, 1.0);
        QCOMPARE(W.AxisConfig().YMin, -2.0);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        W.StopCalc();
    }

    void readoutAndClickSetsX0()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QVERIFY(QTest::qWaitForWindowExposed(&W));
        // Before any block is computed the cell is undefined. The window starts its first picture
        // itself shortly after it opens: that start must be over before the grid is emptied.
        QTRY_VERIFY(W.CalcStarts() > 0);
        W.StopCalc();
        QTRY_VERIFY(!W.CalcRunning());
        IsoArrayClear(W.Grid());
        QWidget *Plot = W.Plot2D();
        QTest::mouseMove(Plot, PixelOf(W, 3, 2));
        QTRY_COMPARE(W.ReadoutEdit(2)->text(), QStringLiteral("[undefiniert]"));
        QVERIFY(!W.ReadoutEdit(0)->text().isEmpty());
        W.StartCalcIfIdle();
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        QTest::mouseMove(Plot, PixelOf(W, 3, 2) + QPoint(1, 0));
        QTest::mouseMove(Plot, PixelOf(W, 3, 2));
        QTRY_VERIFY(W.ReadoutEdit(2)->text() != QStringLiteral("[undefiniert]"));
        double F = 1;
        QVERIFY(StrToFlt(W.ReadoutEdit(2)->text().toStdString(), F));
        QVERIFY2(F < 0.5, qPrintable(W.ReadoutEdit(2)->text())); // near the minimum at (3, 2)
        // A click makes the grid point the start vector.
        QTest::mouseClick(Plot, Qt::LeftButton, {}, PixelOf(W, 3, 2));
        QCOMPARE(P->StartVectorCalls, 1);
        QVERIFY(std::fabs(W.X0()[0] - 3) < 12.0 / 242);
        QVERIFY(std::fabs(W.X0()[1] - 2) < 12.0 / 242);
        QCOMPARE(W.X0()[0], W.Readout().X);
        // In crosshair mode a click freezes the crosshair and sets nothing.
        W.ActionCrosshair()->setChecked(true);
        QTest::mouseMove(Plot, QPoint(20, 30));
        QTest::mouseClick(Plot, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(W.CrosshairFrozen());
        QTest::mouseMove(Plot, QPoint(40, 50));
        QCOMPARE(W.CrosshairPos(), QPoint(20, 30));
        QTest::mouseClick(Plot, Qt::LeftButton, {}, QPoint(40, 50));
        QVERIFY(!W.CrosshairFrozen());
        QCOMPARE(P->StartVectorCalls, 1);
        // Out of the picture the readout empties.
        QTest::mouseMove(Plot, QPoint(-5, -5));
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(Plot, &Leave);
        QCOMPARE(W.ReadoutEdit(2)->text(), QString());
    }

    void savedTsuReadsBackEqual()
    {
        TTempDir Dir;
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        // While nothing is computed, the Part's message.
        QString Text;
        AnswerMessage(Text);
        W.StopCalc();
        QTRY_VERIFY(!W.CalcRunning());
        IsoArrayClear(W.Grid());
        QVERIFY(!W.SaveImageAs(In(Dir, "leer"), 1));
        QCOMPARE(Text, QStringLiteral("Das Speichern der Grafik ist nicht möglich, \r\nda die Isoflächenberechnung noch läuft."));
        W.StartCalcIfIdle();
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        const QString Name = In(Dir, "bild");
        QVERIFY(W.SaveImageAs(Name, 1));
        TIsoArrayHolder Back;
        auto Path = std::make_unique<TIsoPath>();
        QVERIFY(ReadIsoGraphicFile(Back.Grid, (Name + ".tsu").toStdString(), *Path));
        for (int i = 1; i <= 243; i += 11)
            for (int j = 1; j <= 243; j += 7) {
                TIsoCell A, B;
                IsoArrayGetCell(W.Grid(), i, j, &A);
                IsoArrayGetCell(Back.Grid, i, j, &B);
                QCOMPARE(B.Value, A.Value);
                QCOMPARE(B.Flags, A.Flags);
            }
        double A0, A1, B0, B1;
        QVERIFY(IsoArrayGetValueRange(W.Grid(), A0, A1));
        QVERIFY(IsoArrayGetValueRange(Back.Grid, B0, B1));
        QCOMPARE(B0, A0);
        QCOMPARE(B1, A1);
        QCOMPARE(Path->Flags, int16_t(0));
        QCOMPARE(Path->X0.X, W.X0()[0]);
        // A typed extension decides over the filter.
        QVERIFY(W.SaveImageAs(In(Dir, "bild.jpg"), 2));
        QImage Jpeg(In(Dir, "bild.jpg"), "JPG");
        QCOMPARE(Jpeg.size(), QSize(243, 243));
        QVERIFY(W.SaveImageAs(In(Dir, "bild2"), 2));
        QCOMPARE(QImage(In(Dir, "bild2.bmp")).size(), QSize(243, 243));
        // On the 3D page nothing is saved.
        W.ShowPage(1);
        AnswerMessage(Text);
        QVERIFY(!W.SaveImageAs(In(Dir, "drei.bmp"), 2));
        QCOMPARE(Text, QStringLiteral("Das Speichern der Grafik hat nicht geklappt!"));
        QVERIFY(!QFile::exists(In(Dir, "drei.bmp")));
    }

    void searchBoxToggleLeavesNoTrace()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        const QSize S(400, 300);
        auto Grab = [&] {
            QImage I(S, QImage::Format_RGB32);
            QPainter Pt(&I);
            W.Plot2D()->PaintTo(Pt, S);
            return I;
        };
        const QImage Before = Grab();
        const double Lo[2] = {-2, -2}, Hi[2] = {1, 3};
        TOptMessage M;
        M.Code = omSearchBox;
        M.Area.SearchBox = {Lo, Hi, 1};
        M.P1 = &M.Area.SearchBox;
        W.AnimationBegin();
        W.ShowSearchBox(M);
        QVERIFY(W.SearchBox().Shown);
        QVERIFY(Grab() != Before);
        M.Area.SearchBox.Show = 0;
        W.ShowSearchBox(M);
        QVERIFY(!W.SearchBox().Valid);
        W.AnimationEnd();
        QCOMPARE(Grab(), Before);
    }

    // While a run animates, search boxes and path steps arrive far faster than a screen shows
    // them: the plot is painted with its frame timer, not once for each of them.
    void animationPaintsWithItsFrameTimer()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        auto *Paints = new TPaintCounter(W.Plot2D());
        W.AnimationBegin();
        QTRY_VERIFY(Paints->Count > 0); // the animation's first picture
        const int Before = Paints->Count;
        const double Lo[2] = {-2, -2}, Hi[2] = {1, 3};
        TOptMessage M;
        M.Code = omSearchBox;
        M.Area.SearchBox = {Lo, Hi, 1};
        M.P1 = &M.Area.SearchBox;
        for (int k = 0; k < 100; ++k) {
            M.Area.SearchBox.Show = uint8_t(k % 2 == 0 ? 1 : 0);
            W.ShowSearchBox(M);
            W.SetHistory(nullptr);
            QCoreApplication::processEvents();
        }
        QVERIFY2(Paints->Count - Before < 25, qPrintable(QString::number(Paints->Count - Before)));
        // The last state still reaches the screen.
        QTRY_VERIFY(!W.SearchBox().Valid && Paints->Count > Before);
        W.AnimationEnd();
    }

    // Losing the activation stops the calculation; getting it back computes the picture anew,
    // unless the user stopped it; "Start Isoflächenberechnung" always does.
    void deactivationStopsActivationResumes()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        QMdiArea Area;
        Area.resize(900, 700);
        Area.show();
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QMdiSubWindow *Sub = Area.addSubWindow(&W);
        Sub->show();
        QMdiSubWindow *Other = Area.addSubWindow(new QWidget);
        Other->show();
        Area.setActiveSubWindow(Sub);
        // A slow objective keeps the calculation under way.
        W.SetFxMethod(true, [](const double *, TFxResult &R) {
            QThread::usleep(200);
            R.Value = 1;
            R.Flags = 3;
        });
        QTRY_VERIFY(W.ActionStop()->isEnabled());
        Area.setActiveSubWindow(Other);
        QTRY_COMPARE(W.StatusText(), QStringLiteral("Berechnung wurde abgebrochen."));
        QVERIFY(W.ActionStart()->isEnabled());
        const int Starts = W.CalcStarts();
        Area.setActiveSubWindow(Sub);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        QVERIFY(W.ActionStop()->isEnabled());

        // The user's own stop stays over a deactivation and an activation.
        W.ActionStop()->trigger();
        Area.setActiveSubWindow(Other);
        Area.setActiveSubWindow(Sub);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        QVERIFY(W.ActionStart()->isEnabled());
        // "Start Isoflächenberechnung" begins again from the start resolution with a cleared grid.
        W.ActionStart()->trigger();
        QCOMPARE(W.StatusText(), QStringLiteral("Isoflächenberechnung gestartet."));
        QVERIFY(W.ActionStop()->isEnabled());
        W.StopCalc();
    }

    // A click stops the picture; one that sets no start vector (crosshair mode) lets it go on.
    void clickThatSetsNoStartVectorLetsThePictureGoOn()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QVERIFY(QTest::qWaitForWindowExposed(&W));
        W.SetFxMethod(true, [](const double *, TFxResult &R) {
            QThread::usleep(200);
            R.Value = 1;
            R.Flags = 3;
        });
        QTRY_VERIFY(W.ActionStop()->isEnabled());
        W.ActionCrosshair()->setChecked(true);
        const int Starts = W.CalcStarts();
        QTest::mouseClick(W.Plot2D(), Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(W.CrosshairFrozen());
        QCOMPARE(P->StartVectorCalls, 0);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        QVERIFY(W.ActionStop()->isEnabled());
        W.StopCalc();
    }

    // The options dialog holds the picture while it is open; cancelled, it leaves the picture to
    // be computed to its end.
    void cancelledOptionsLeaveNoPictureStopped()
    {
        SknPrefs().SetInteger("IsoCalc", "AutoResVTW", 1);
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.show();
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        W.SetFxMethod(true, [](const double *X, TFxResult &R) {
            QThread::usleep(500);
            R.Value = X[0] * X[1];
            R.Flags = 3;
            R.Valid = 1;
        });
        QTRY_VERIFY(W.Calc().Progress().Running);
        const int Starts = W.CalcStarts();
        bool HeldMeanwhile = false;
        OnNextModalOf<TIsoOptionsForm>([&W, &HeldMeanwhile](TIsoOptionsForm *D) {
            HeldMeanwhile = W.ActionStart()->isEnabled() && !W.ActionStop()->isEnabled();
            D->reject();
        });
        W.ShowOptions();
        QVERIFY(HeldMeanwhile);
        QCOMPARE(W.CalcStarts(), Starts + 1);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        // The first block's middle cell, 13 steps of 12 / 242 from (-6, -6).
        double V;
        uint16_t Flags;
        QVERIFY(IsoArrayValueAt(W.Grid(), V, Flags, -6, -6));
        QCOMPARE(Flags & 3, 3);
        const double C = -6 + 13 * 12.0 / 242;
        QCOMPARE(V, C * C);
    }

    // On the 3D page the cut plane's track bar, its value labels and "Spitzen kürzen" are whole
    // and in view once "Schnittebene" is ticked, in a frame of the designed size and in the
    // smallest the window allows.
    void cutPlaneControlsAreWhole_data()
    {
        QTest::addColumn<QSize>("Frame");
        QTest::newRow("designed size") << QSize(762, 535);
        QTest::newRow("smallest") << QSize(0, 0);
    }
    void cutPlaneControlsAreWhole()
    {
        QFETCH(QSize, Frame);
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QMdiArea Area;
        QMdiSubWindow *Sub = ShowInArea(Area, W, Frame);
        if (Frame.isEmpty())
            QCOMPARE(W.size(), QSize(300, 250));
        else
            QCOMPARE(Sub->size(), Frame);
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        W.ShowPage(1);
        QCheckBox *Plane = nullptr;
        for (QCheckBox *C : W.findChildren<QCheckBox *>())
            if (C->text() == QStringLiteral("Schnittebene"))
                Plane = C;
        QVERIFY(Plane && Plane->isEnabled());
        Plane->click();
        // Whole: at least its smallest size, and nothing of it cut off by the window or by the
        // panel it scrolls in.
        const auto Whole = [&W](const QWidget *C) {
            if (!C->isVisible() || !C->isEnabled() || C->height() < C->minimumSizeHint().height() ||
                C->width() < C->minimumSizeHint().width())
                return false;
            const QRect R(C->mapTo(&W, QPoint(0, 0)), C->size());
            for (const QWidget *Up = C->parentWidget(); Up && Up != &W; Up = Up->parentWidget())
                if (!QRect(Up->mapTo(&W, QPoint(0, 0)), Up->size()).contains(R))
                    return false;
            return W.rect().contains(R);
        };
        for (const char *Name : {"tbPlane", "lblPlaneMax", "lblPlaneMin", "cbCutPeaks"}) {
            const auto *C = W.findChild<QWidget *>(QLatin1String(Name));
            QVERIFY2(C, Name);
            QTRY_VERIFY2(Whole(C), Name);
        }
        QVERIFY(!W.findChild<QLabel *>(QStringLiteral("lblPlaneMax"))->text().isEmpty());
    }

    // The right-hand panel stays inside the window at its smallest, and shows a scroll bar where
    // its content is cut, on both pages; at the designed size it is whole.
    void rightPanelShowsWhereItIsCut_data()
    {
        QTest::addColumn<QSize>("Frame");
        QTest::addColumn<bool>("Cut");
        QTest::newRow("designed size") << QSize(762, 535) << false;
        QTest::newRow("smallest") << QSize(0, 0) << true;
    }
    void rightPanelShowsWhereItIsCut()
    {
        QFETCH(QSize, Frame);
        QFETCH(bool, Cut);
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false;
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        QMdiArea Area;
        ShowInArea(Area, W, Frame);
        QVERIFY(QTest::qWaitForWindowExposed(&Area));
        auto *Panel = W.findChild<QScrollArea *>();
        QVERIFY(Panel);
        const auto Inside = [&W](const QWidget *C) {
            return W.rect().contains(QRect(C->mapTo(&W, QPoint(0, 0)), C->size()));
        };
        for (int Page : {0, 1}) {
            W.ShowPage(Page);
            QTRY_VERIFY2(Inside(Panel), qPrintable(QStringLiteral("page %1").arg(Page)));
            const QWidget *Content = Panel->widget();
            const QSize Need = Content->minimumSizeHint(), Room = Panel->viewport()->size();
            const bool Taller = Need.height() > Room.height(), Wider = Need.width() > Room.width();
            QCOMPARE(Taller || Wider, Cut);
            QCOMPARE(Panel->verticalScrollBar()->isVisible(), Taller);
            QCOMPARE(Panel->horizontalScrollBar()->isVisible(), Wider);
            for (const QScrollBar *B : {Panel->verticalScrollBar(), Panel->horizontalScrollBar()})
                if (B->isVisible()) QVERIFY(Inside(B));
        }
    }

    // Every status text shows whole in the window at its smallest, in a fixed font: the one of
    // the finished picture and the longest of each kind (the widest resolution name, a long
    // calculation). The picture stays where it is while the texts follow each other.
    void statusShowsWholeAtTheSmallestSize()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        QMdiArea Area;
        ShowInArea(Area, W, QSize(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&Area));
        QCOMPARE(W.size(), QSize(300, 250));
        // Once the picture is finished nothing else writes the status.
        QTRY_VERIFY_WITH_TIMEOUT(Finished(W), 20000);
        auto *Status = W.findChild<QStatusBar *>()->findChild<QLabel *>();
        QVERIFY(Status);
        // Laid out as the label lays it out: within the room it has, and the label inside the window.
        const auto Fits = [&W, Status] {
            const QRect Room = Status->contentsRect();
            const int Wrap = Status->wordWrap() ? int(Qt::TextWordWrap) : 0;
            const QRect Need = Status->fontMetrics().boundingRect(Room, int(Status->alignment()) | Wrap, Status->text());
            return Room.width() >= Need.width() && Room.height() >= Need.height() &&
                   W.rect().contains(QRect(Status->mapTo(&W, QPoint(0, 0)), Status->size()));
        };
        const auto Why = [Status] {
            return QStringLiteral("%1: %2 x %3 for %4 wide")
                .arg(Status->text())
                .arg(Status->contentsRect().width())
                .arg(Status->contentsRect().height())
                .arg(Status->fontMetrics().horizontalAdvance(Status->text()));
        };
        QTRY_VERIFY2(Fits(), qPrintable(Why()));
        const QRect Picture = W.Plot2D()->geometry();
        for (const char *T : {"Isoflächenberechnung gestartet.", "Isoflächenberechnung läuft... 100% (Sehr grob)",
                              "Isoflächenberechnung läuft... 100% (Sehr fein)",
                              "Berechnung der Isoflächengrafik ist abgeschlossen. (1234.5s)",
                              "Berechnung wurde abgebrochen."}) {
            Status->setText(QString::fromUtf8(T));
            QCoreApplication::processEvents(); // the layout follows the new text
            QTRY_VERIFY2(Fits(), qPrintable(Why()));
            QCOMPARE(W.size(), QSize(300, 250));
            QCOMPARE(W.Plot2D()->geometry(), Picture);
        }
    }

    // The picture takes all of its page but the rulers (46 left, 28 above) and the 10-pixel
    // margins right and below, at any window size: no empty band beside it.
    void pictureFillsItsPage()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false;
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        for (const QSize Size : {QSize(760, 520), QSize(1100, 900), QSize(900, 400)}) {
            W.resize(Size);
            W.show();
            QVERIFY(QTest::qWaitForWindowExposed(&W));
            const QWidget *Page = W.Plot2D()->parentWidget();
            QTRY_COMPARE(W.Plot2D()->geometry(),
                         QRect(46, 28 + 10, Page->width() - 46 - 10, Page->height() - 28 - 10 - 10));
        }
    }

    void alphaTrackBarEnds()
    {
        std::unique_ptr<TIsoTestProject> P(TIsoTestProject::Himmelblau());
        P->Compiled = false;
        P->NewGraphicWindow();
        TIsoGrafForm &W = *P->Window;
        W.AlphaTrackBar()->setValue(1);
        QCOMPARE(W.AlphaLabel()->text(), QStringLiteral("alpha= 0.01"));
        QCOMPARE(IsoArrayGetAlpha(W.Grid()), 0.01);
        W.AlphaTrackBar()->setValue(100);
        QCOMPARE(W.AlphaLabel()->text(), QStringLiteral("alpha= 5.00"));
        QCOMPARE(W.AxisConfig().Alpha, 5.0);
        // Not compiled: the panel shows "---".
        QCOMPARE(W.PaletteLabel(3)->text(), QStringLiteral("---"));
    }

    // Graphic windows evaluating on all CPUs share their workers: once the first window has
    // computed, two more start no thread of their own.
    void windowsShareTheGridWorkers()
    {
        std::vector<std::unique_ptr<TIsoTestProject>> Ps;
        int Threads = 0;
        for (int k = 0; k < 3; ++k) {
            Ps.emplace_back(TIsoTestProject::Himmelblau());
            TIsoTestProject &P = *Ps.back();
            P.NewGraphicWindow();
            P.Window->SetFxMethod(true, P.FEngine.FxMethod(), P.FEngine.FxFactory());
            QCOMPARE(P.Window->Calc().Workers(), IsoAllowedCpus());
            QTRY_VERIFY_WITH_TIMEOUT(Finished(*P.Window), 20000);
            if (k == 0)
                Threads = ThreadsOfThisProcess();
        }
        QVERIFY2(ThreadsOfThisProcess() - Threads < IsoAllowedCpus(),
                 qPrintable(QStringLiteral("%1 threads after the first window, %2 after the third")
                                .arg(Threads)
                                .arg(ThreadsOfThisProcess())));
    }
};

QTEST_MAIN(TestIsoGrafForm)
#include "tst_IsoGrafForm.moc"
