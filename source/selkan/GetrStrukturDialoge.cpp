/*
 * Modal choice dialogs for building a mechanism's structure: the drive type, the type of a
 * three-joint group within an allowed range, the number of further groups, and the coupling point
 * of a group. Each public Show function sets Ok to false and runs its dialog. Only on acceptance
 * does it copy the dialog's public choice field, kept current by radio-button clicks, into its
 * in/out parameter. In the group and coupling dialogs, a double click on an enabled radio button
 * selects it and accepts through TDoppelklick.
 */
#include "selkan/GetrStrukturDialoge.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "selkan/EingabeHilfe.h"
#include "selkan/SelkanBilder.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/GetrStrukturEingabe.h"
#include "ui_fmForm211.h"
#include "ui_fmForm212.h"
#include "ui_fmForm215.h"
#include "ui_fmForm217.h"

namespace {

// A double click on a radio button selects it and closes its dialog with OK.
class TDoppelklick : public QObject {
public:
    TDoppelklick(QDialog *D) : QObject(D), FDialog(D) {}
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::MouseButtonDblClick) {
            auto *R = qobject_cast<QRadioButton *>(O);
            if (R && R->isEnabled()) {
                // Using click() rather than setChecked runs the connected lambdas, so FTyp or
                // FPunkt is updated before accept.
                R->click();  // selects through the button's own handler
                FDialog->accept();
                // The double click is consumed, so the button itself handles it no further.
                return true;
            }
        }
        return false;
    }

private:
    QDialog *FDialog;
};

void Festgroesse(QDialog *D)
{
    D->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    D->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

class TForm211 : public QDialog {
public:
    TForm211(QWidget *Owner, int Typ) : QDialog(Owner)
    {
        ui.setupUi(this);
        Festgroesse(this);
        ui.Panel1->setStyleSheet(QStringLiteral("background: white"));
        Buttons = {ui.RadioButton_RR, ui.RadioButton_PR, ui.RadioButton_RP, ui.RadioButton_PP, ui.RadioButton_TRR,
                   ui.RadioButton_ZRR};
        // Types 3 and 4, and any value outside 1…6, start on type 1; for example, Typ 4 preselects
        // the RR button.
        FTyp = (Typ >= 1 && Typ <= 6 && Typ != 3 && Typ != 4) ? Typ : 1;
        Buttons[size_t(FTyp - 1)]->setChecked(true);
        // Each click records the type and swaps the picture to match it.
        for (int t = 1; t <= 6; ++t)
            connect(Buttons[size_t(t - 1)], &QRadioButton::clicked, this, [this, t] {
                FTyp = t;
                ui.Bild->SetBild(AntriebAuswahlBild(t));
            });
        ui.Bild->SetBild(AntriebAuswahlBild(FTyp));
        connect(ui.Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(ui.Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    }
    int FTyp = 1;

private:
    Ui::TForm211 ui;
    std::array<QRadioButton *, 6> Buttons{};
};

const char *const Ordinal[] = {"Erster", "Zweiter", "Dritter", "Vierter", "Fünfter", "Sechster"};

class TForm212 : public QDialog {
public:
    // Von … Bis: the enabled types.
    TForm212(QWidget *Owner, int Typ, int Von, int Bis, int Antrieb, int Gruppe) : QDialog(Owner), FAntrieb(Antrieb), FGruppe(Gruppe)
    {
        ui.setupUi(this);
        Festgroesse(this);
        ui.Panel1->setStyleSheet(QStringLiteral("background: white"));
        // The group number is clamped to 1…6 for the ordinal, so group 8 reads "Sechster".
        ui.GroupBox1->setTitle(QString::fromUtf8(Ordinal[std::clamp(Gruppe, 1, 6) - 1]) + QStringLiteral(" Dreigelenkbogen"));
        Buttons = {ui.RadioButton_RRR,  ui.RadioButton_RRP,  ui.RadioButton_RPR, ui.RadioButton_RPP, ui.RadioButton_ZRRR,
                   ui.RadioButton_ZRPR, ui.RadioButton_PRR, ui.RadioButton_PRP, ui.RadioButton_PPR};
        auto *Dk = new TDoppelklick(this);
        for (int t = 1; t <= 9; ++t) {
            QRadioButton *B = Buttons[size_t(t - 1)];
            // Types outside Von…Bis are disabled and get neither the double-click filter nor a
            // click handler. Types 7…9 are made visible when they are in range.
            const bool An = t >= Von && t <= Bis;
            B->setEnabled(An);
            if (An && t >= 7) B->setVisible(true);
            if (!An) continue;
            B->installEventFilter(Dk);
            connect(B, &QRadioButton::clicked, this, [this, t] { Waehlen(t); });
        }
        // A type outside the range starts at Von; for example, ShowErsterDGBDialog_P with type 2
        // starts at 7.
        Waehlen(Typ >= Von && Typ <= Bis ? Typ : Von);
        connect(ui.Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(ui.Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    }
    void Waehlen(int t)
    {
        FTyp = t;
        Buttons[size_t(t - 1)]->setChecked(true);
        // The picture depends on the type, the drive and the group number.
        ui.Bild->SetBild(DGBAuswahlBild(t, FAntrieb, FGruppe));
    }
    int FTyp = 1;

private:
    Ui::TForm212 ui;
    std::array<QRadioButton *, 9> Buttons{};
    int FAntrieb, FGruppe;
};

void GruppeZeigen(QWidget *Owner, bool &Ok, int &Typ, int Von, int Bis, int Antrieb, int Gruppe)
{
    Ok = false;
    TForm212 F(Owner, Typ, Von, Bis, Antrieb, Gruppe);
    if (F.exec() != QDialog::Accepted) return;
    // The caller's type changes only on OK.
    Typ = F.FTyp;
    Ok = true;
}

// "+" and "-" step the spin edit and are swallowed.
class TSpinTasten : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() != QEvent::KeyPress) return false;
        auto *K = static_cast<QKeyEvent *>(E);
        // The key may arrive at the spin box or at a child of it, so the spin box parent is taken
        // when the parent is one.
        auto *Sp = qobject_cast<QSpinBox *>(O->parent() && qobject_cast<QSpinBox *>(O->parent()) ? O->parent() : O);
        if (!Sp) return false;
        if (K->text() == QLatin1String("+") || K->text() == QLatin1String("-")) {
            Sp->stepBy(K->text() == QLatin1String("+") ? 1 : -1);
            // stepBy keeps to the spin box's range, and selecting all lets the next typed digit
            // replace the value.
            Sp->selectAll();
            return true;
        }
        return false;
    }
};

class TForm215 : public QDialog {
public:
    TForm215(QWidget *Owner, int Anzahl) : QDialog(Owner)
    {
        ui.setupUi(this);
        Festgroesse(this);
        // The spin box shows the count minus one: range 0…MaxDGB-1 gives counts 1…MaxDGB.
        ui.SpinEdit1->setRange(0, MaxDGB - 1);
        ui.LabelBereich->setText(QStringLiteral("%1...%2").arg(0).arg(MaxDGB - 1));
        // For example, a count of 3 shows 2, and a count of 0 is clamped to 1 and shows 0.
        // Anzahl() adds the one back.
        ui.SpinEdit1->setValue(std::clamp(Anzahl, 1, MaxDGB) - 1);
        ui.SpinEdit1->installEventFilter(new TSpinTasten(this));
        connect(ui.Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(ui.Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    }
    int Anzahl() const { return ui.SpinEdit1->value() + 1; }

private:
    Ui::TForm215 ui;
};

class TForm217 : public QDialog {
public:
    TForm217(QWidget *Owner, int Punkt, int Gruppe, const TBelegtePunkte &Belegt, int Antrieb, TKopplungArt Art)
        : QDialog(Owner)
    {
        ui.setupUi(this);
        Festgroesse(this);
        // The header ordinal is indexed by the mapped group number, which is not clamped here as
        // it is in TForm212.
        Gruppe = KopplungGruppe(Gruppe);
        ui.LabelKopf1->setText(QString::fromUtf8(Ordinal[Gruppe - 1]) + QStringLiteral(" Dreigelenkbogen") +
                               (Art == TKopplungArt::Einpunktig ? QStringLiteral(" (einpunktig gesteuert)")
                                                                : QStringLiteral(" (zweipunktig gesteuert)")));
        ui.LabelKopf2->setText(Art == TKopplungArt::Einpunktig ? QStringLiteral("Steuerpunkt Q")
                               : Art == TKopplungArt::Erster   ? QStringLiteral("Erster Steuerpunkt Q1")
                                                               : QStringLiteral("Zweiter Steuerpunkt Q2"));
        auto *Dk = new TDoppelklick(this);
        for (int p = 1; p <= 12; ++p) {
            auto *B = findChild<QRadioButton *>(QStringLiteral("RaButt%1").arg(p));
            // Button numbers without a widget of that name are skipped.
            if (!B) continue;
            if (p >= 5)
                B->setText(Q(ReplacePlaceholder(S(B->text()), std::to_string(p + (Antrieb == 6 ? 1 : 0)))));
            // Points not available for this group with the taken points are disabled and never
            // change FPunkt.
            const bool An = KopplungVerfuegbar(p, Gruppe, Belegt);
            B->setEnabled(An);
            if (!An) continue;
            B->installEventFilter(Dk);
            connect(B, &QRadioButton::clicked, this, [this, p] { FPunkt = p; });
        }
        // FPunkt starts at the given point, and its button is checked if it exists.
        FPunkt = Punkt;
        if (auto *B = findChild<QRadioButton *>(QStringLiteral("RaButt%1").arg(Punkt))) B->setChecked(true);
        connect(ui.Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
        connect(ui.Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    }
    int FPunkt = 0;

private:
    Ui::TForm217 ui;
};

void Kopplung(QWidget *Owner, bool &Ok, int &Punkt, int Gruppe, const TBelegtePunkte &Belegt, int Antrieb,
              TKopplungArt Art)
{
    Ok = false;
    const int Vorgabe = KopplungVorgabe(Punkt, Gruppe, Belegt);
    // With no preselectable point, no dialog opens; Ok stays false and Punkt is unchanged.
    if (Vorgabe == 0) return;
    TForm217 F(Owner, Vorgabe, Gruppe, Belegt, Antrieb, Art);
    if (F.exec() != QDialog::Accepted) return;
    Punkt = F.FPunkt;
    Ok = true;
}

}  // namespace

void ShowAntriebsmoeglichkeitenDialog(QWidget *Owner, bool &Ok, int &DriveType)
{
    Ok = false;
    TForm211 F(Owner, DriveType);
    if (F.exec() != QDialog::Accepted) return;
    DriveType = F.FTyp;
    Ok = true;
}

void ShowErsterDGBDialog(QWidget *Owner, bool &Ok, int &GroupType)
{
    // First group: types 1…4, drawn with drive 1 and group 1.
    GruppeZeigen(Owner, Ok, GroupType, 1, 4, 1, 1);
}

void ShowErsterDGBDialog_P(QWidget *Owner, bool &Ok, int &GroupType)
{
    // Types 7…9, drawn with drive 3.
    GruppeZeigen(Owner, Ok, GroupType, 7, 9, 3, 1);
}

void ShowErsterDGBDialog_Z(QWidget *Owner, bool &Ok, int &GroupType)
{
    // Types 5…6, drawn with drive 6.
    GruppeZeigen(Owner, Ok, GroupType, 5, 6, 6, 1);
}

void ShowWeitererDGBDialog(QWidget *Owner, bool &Ok, int &GroupType, int DriveType, int GroupNumber)
{
    // Further groups may take any of types 1…6, with the caller's drive and the mapped group
    // number.
    GruppeZeigen(Owner, Ok, GroupType, 1, 6, DriveType, KopplungGruppe(GroupNumber));
}

void ShowWeitereDGBDialog(QWidget *Owner, bool &Ok, int &GroupCount)
{
    Ok = false;
    TForm215 F(Owner, GroupCount);
    if (F.exec() != QDialog::Accepted) return;
    GroupCount = F.Anzahl();
    Ok = true;
}

void ShowKopplungswahlDialog(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                             int DriveType)
{
    // The three coupling variants differ only in TKopplungArt, which sets the header texts.
    Kopplung(Owner, Ok, Point, GroupNumber, Taken, DriveType, TKopplungArt::Einpunktig);
}

void ShowKopplungswahlDialogZ1(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                               int DriveType)
{
    Kopplung(Owner, Ok, Point, GroupNumber, Taken, DriveType, TKopplungArt::Erster);
}

void ShowKopplungswahlDialogZ2(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                               int DriveType)
{
    Kopplung(Owner, Ok, Point, GroupNumber, Taken, DriveType, TKopplungArt::Zweiter);
}
