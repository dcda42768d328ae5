// Single dialogs of the input chains: what they preselect, offer and return.
#include "selkan/DialogSkript.h"
#include "selkan/AbmessungDialoge.h"
#include "selkan/AntriebDialoge.h"
#include "selkan/GetrStrukturDialoge.h"
#include "selkan/fmForm260.h"
#include "selkan/engine/GetrStrukturEingabe.h"

#include <QLabel>
#include <QSpinBox>
#include <QtTest>

// Each test queues a callback with Dann that inspects the dialog and closes it, calls Start, and
// then opens the dialog. The Show function returns its choice through the reference arguments.
class tst_StrukturDialoge : public QObject {
    Q_OBJECT
private slots:
    // Type 3 is not offered, so the dialog preselects RR, hides RP and returns type 1.
    void DriveChoiceShowsUnofferedTypesAsCrank()
    {
        TDialogSkript S;
        bool Rr = false;
        S.Dann([&](QWidget *W) {
            Rr = Kind<QRadioButton>(W, "RadioButton_RR")->isChecked();
            QVERIFY(!Kind<QRadioButton>(W, "RadioButton_RP")->isVisible());
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        int Typ = 3;
        ShowAntriebsmoeglichkeitenDialog(nullptr, Ok, Typ);
        QVERIFY(Ok && Rr);
        QCOMPARE(Typ, 1);
    }

    void CouplingLabelsBehindTwoCranks()
    {
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            // With point 1 taken, the first free button RaButt5 is preselected. The labels and
            // headings depend on the arguments 3 and 6.
            QCOMPARE(Kind<QRadioButton>(W, "RaButt5")->text(), QStringLiteral("Koppelpunkt K(6)"));
            QCOMPARE(Kind<QRadioButton>(W, "RaButt6")->text(), QStringLiteral("Schwingenpunkt S(7)"));
            QCOMPARE(Kind<QLabel>(W, "LabelKopf1")->text(), QStringLiteral("Dritter Dreigelenkbogen (zweipunktig gesteuert)"));
            QCOMPARE(Kind<QLabel>(W, "LabelKopf2")->text(), QStringLiteral("Zweiter Steuerpunkt Q2"));
            QVERIFY(!Kind<QRadioButton>(W, "RaButt1")->isEnabled());  // taken
            QVERIFY(!Kind<QRadioButton>(W, "RaButt7")->isEnabled());  // not yet reachable
            QVERIFY(Kind<QRadioButton>(W, "RaButt5")->isChecked());   // top free pair
            Klick(W, "RaButt6");
            Klick(W, "Butt_OK");
        });
        S.Start();
        TBelegtePunkte B;
        B.Anhaengen(1);
        bool Ok = false;
        int P = 0;
        // The returned value is the number of the chosen button: RaButt6 yields 6, although its
        // label reads S(7).
        ShowKopplungswahlDialogZ2(nullptr, Ok, P, 3, B, 6);
        QVERIFY(Ok);
        QCOMPARE(P, 6);
        // Nothing free: not shown, not ok.
        for (int c = 1; c <= 4; ++c) B.Anhaengen(c);
        ShowKopplungswahlDialog(nullptr, Ok, P, 2, B, 1);
        QVERIFY(!Ok);
    }

    void GroupCountClampedAndReturned()
    {
        TDialogSkript S;
        int Angezeigt = -1;
        S.Dann([&](QWidget *W) {
            auto *Sp = Kind<QSpinBox>(W, "SpinEdit1");
            Angezeigt = Sp->value();
            Sp->setFocus();
            // The minus key does not move the value out of the range; the displayed 5 is what
            // comes back.
            QTest::keyClick(Sp, Qt::Key_Minus);  // steps within the range
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        // The input 9 is shown as 5, and 5 is also the value returned.
        int n = 9;
        ShowWeitereDGBDialog(nullptr, Ok, n);
        QVERIFY(Ok);
        QCOMPARE(Angezeigt, 5);
        QCOMPARE(n, 5);
    }

    void GroupChoiceLabelsAndDoubleClick()
    {
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            QCOMPARE(Kind<QGroupBox>(W, "GroupBox1")->title(), QStringLiteral("Vierter Dreigelenkbogen"));
            // The input type 8 is outside the offered set, so RRR (type 1) is preselected. A
            // double click on ZRPR closes the dialog and returns 6 without pressing OK.
            QVERIFY(Kind<QRadioButton>(W, "RadioButton_RRR")->isChecked());  // 8 is outside: 1
            QTest::mouseDClick(Kind<QRadioButton>(W, "RadioButton_ZRPR"), Qt::LeftButton);
        });
        S.Start();
        bool Ok = false;
        int Typ = 8;
        // The last argument 4 appears as "Vierter" in the group title.
        ShowWeitererDGBDialog(nullptr, Ok, Typ, 1, 4);
        QVERIFY(Ok);
        QCOMPARE(Typ, 6);
    }

    void DimensionChoiceStartsDisabledForEmptySet()
    {
        TDialogSkript S;
        bool OkAn = true;
        S.Dann([&](QWidget *W) {
            OkAn = Kind<QPushButton>(W, "Butt_OK")->isEnabled();
            QVERIFY(!Kind<QCheckBox>(W, "CheckBox3")->isEnabled());
            Klick(W, "CheckBox2");
            QVERIFY(Kind<QPushButton>(W, "Butt_OK")->isEnabled());
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        // The only bit set is 5 (value 32), which lies above the count 2. The dialog therefore
        // starts with OK and CheckBox3 disabled. Checking CheckBox2 enables OK, and the result
        // holds only bit 2 (value 4); bit 5 is dropped.
        uint16_t Teile = 1u << 5;  // only a group above the count
        ShowAbmessungenAendernDialog(nullptr, Ok, Teile, 2);
        QVERIFY(Ok);
        QVERIFY(!OkAn);
        QCOMPARE(Teile, uint16_t(1u << 2));
    }

    void PistonDriveHasNoPolynomial()
    {
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            QVERIFY(!Kind<QRadioButton>(W, "RaButt4")->isEnabled());
            QVERIFY(Kind<QRadioButton>(W, "RaButt3")->isChecked());
            QVERIFY(!Kind<QCheckBox>(W, "ChBox1")->isEnabled());
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false, Konst = false;
        // With type 5, mode 4 is disabled, so mode 3 is selected and returned. The 500 positions
        // come back as 181, and Konst is set although its box is disabled.
        uint8_t Modus = 4;
        TAntriebSteuerung C;
        AntriebSteuerungInit(C);
        C.Stellungen = 500;
        ShowAntriebssteuerungDialog(nullptr, Ok, Modus, 5, Konst, C);
        QVERIFY(Ok);
        QCOMPARE(int(Modus), 3);
        QCOMPARE(C.Stellungen, 181);
        QVERIFY(Konst);
    }

    void ThumbnailFollowsTheInput()
    {
        // Showing with true creates the form and showing with false destroys it. Updating with -1
        // and then with 0 leaves Marke at 1, and entry 2 of the picture is "RRP H(2)" for the
        // structure string used here.
        ShowGetriebestrukturForm(nullptr, true);
        QVERIFY(GetriebestrukturForm());
        TGetriebeStruktur S;
        GetrStrukturFromString(S, "RR_RRR_RRP_0H$");
        UpdateGetriebestrukturForm(S, -1);
        UpdateGetriebestrukturForm(S, 0);
        QCOMPARE(GetriebestrukturForm()->Bild().Marke, 1);
        QCOMPARE(StrukturBildText(GetriebestrukturForm()->Bild(), 2), std::string("RRP H(2)"));
        ShowGetriebestrukturForm(nullptr, false);
        QVERIFY(!GetriebestrukturForm());
        // After the form is destroyed an update, even with the index 99, must do nothing.
        UpdateGetriebestrukturForm(S, 99);  // no thumbnail: nothing happens
    }
};

QTEST_MAIN(tst_StrukturDialoge)
#include "tst_StrukturDialoge.moc"
