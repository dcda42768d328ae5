/*
 * Implements the print dialog. Check boxes map to the fields of a TDruckAuswahl, whose Enabled
 * flags always come from the document and whose Checked flags come from the boxes. Every box click
 * and tab change re-runs AuswahlPruefen, which allows OK and preview only while a section is
 * chosen. Preview and OK both write the report file through DruckdateiSchreiben. ShowDruckenDialog
 * carries the comment in and out and reports whether the file was written.
 */
#include "selkan/Form_102.h"

#include "selkan/Form_310.h"
#include "selkan/SelkanDruck.h"
#include "selkan/engine/GetriebeDaten.h"
#include "ui_Form_102.h"

#include <QLayout>

TDruckenForm::TDruckenForm(QWidget *Parent, const TGetriebeDaten &Doc, const QString &PrintFile)
    : QDialog(Parent), FUi(new Ui::TDruckenForm), FDoc(Doc), FPrintFile(PrintFile)
{
    FUi->setupUi(this);
    // A fixed-size constraint makes the dialog take its layout's size and stops the user from
    // resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FDGB = {FUi->ChBox_DGB1, FUi->ChBox_DGB2, FUi->ChBox_DGB3, FUi->ChBox_DGB4, FUi->ChBox_DGB5, FUi->ChBox_DGB6};
    FAufgabe = {FUi->cbPrintSA, FUi->cbPrintFK, FUi->cbPrintVV, FUi->cbPrintS};
    TDruckAuswahl a;
    a.Vorbereiten(FDoc);
    AuswahlZeigen(a);
    FUi->pcDruckauswahl->setCurrentIndex(0);
    // Connected after the initial AuswahlZeigen, so setting the boxes there triggers nothing.
    // clicked also fires only on user action.
    for (QCheckBox *c : findChildren<QCheckBox *>()) connect(c, &QCheckBox::clicked, this, &TDruckenForm::AuswahlPruefen);
    connect(FUi->pcDruckauswahl, &QTabWidget::currentChanged, this, &TDruckenForm::AuswahlPruefen);
    // Re-checks the rule because the default button can still be pressed by keyboard.
    connect(FUi->Butt_OK, &QPushButton::clicked, this, [this] {
        if (Auswahl().AbschnittGewaehlt()) accept();
    });
    connect(FUi->Butt_ESC, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->Butt_View, &QPushButton::clicked, this, &TDruckenForm::Vorschau);
    // Starts from the boxes' current state, so the tab page is kept. The marking itself is left to
    // TDruckAuswahl, which may skip disabled entries.
    connect(FUi->Butt_MarkAll, &QPushButton::clicked, this, [this] {
        TDruckAuswahl a = Auswahl();
        a.AllesMarkieren();
        AuswahlZeigen(a);
        AuswahlPruefen();
    });
    connect(FUi->Butt_ClrAll, &QPushButton::clicked, this, [this] {
        TDruckAuswahl a = Auswahl();
        a.AllesLoeschen();
        AuswahlZeigen(a);
        AuswahlPruefen();
    });
    AuswahlPruefen();
}

TDruckenForm::~TDruckenForm() { delete FUi; }

// Pairs each single box with its TDruckAuswahl member, so Auswahl and AuswahlZeigen walk the same
// mapping. A new box needs only one entry here.
std::vector<std::pair<QCheckBox *, TDruckBox TDruckAuswahl::*>> TDruckenForm::Einzelboxen() const
{
    return {{FUi->ChBox_EinWerte, &TDruckAuswahl::EinWerte}, {FUi->ChBox_AnaWerte, &TDruckAuswahl::AnaWerte},
            {FUi->ChBox_Koord, &TDruckAuswahl::Koord},       {FUi->ChBox_Geschw, &TDruckAuswahl::Geschw},
            {FUi->ChBox_Beschl, &TDruckAuswahl::Beschl},     {FUi->ChBox_Abtr, &TDruckAuswahl::Abtr}};
}

TDruckAuswahl TDruckenForm::Auswahl() const
{
    TDruckAuswahl a;
    // A fresh preparation from the document supplies the Enabled flags, so only the Checked flags
    // are read from the widgets.
    a.Vorbereiten(FDoc);
    // Tab index 1 selects the optimisation page; any other index counts as the input and analysis
    // page.
    a.Seite = FUi->pcDruckauswahl->currentIndex() == 1 ? TDruckAuswahl::SeiteOptimierung
                                                        : TDruckAuswahl::SeiteEingabeAnalyse;
    for (const auto &[c, m] : Einzelboxen()) (a.*m).Checked = c->isChecked();
    for (size_t i = 0; i < 6; ++i) a.DGB[i].Checked = FDGB[i]->isChecked();
    for (size_t i = 0; i < 4; ++i) a.Aufgabe[i].Checked = FAufgabe[i]->isChecked();
    return a;
}

void TDruckenForm::AuswahlZeigen(const TDruckAuswahl &A)
{
    auto zeigen = [](QCheckBox *c, const TDruckBox &b) {
        c->setEnabled(b.Enabled);
        // A disabled box is always shown unchecked, whatever the stored Checked flag says.
        c->setChecked(b.Enabled && b.Checked);
    };
    for (const auto &[c, m] : Einzelboxen()) zeigen(c, A.*m);
    for (size_t i = 0; i < 6; ++i) zeigen(FDGB[i], A.DGB[i]);
    for (size_t i = 0; i < 4; ++i) zeigen(FAufgabe[i], A.Aufgabe[i]);
    FUi->Label1->setEnabled(A.AufgabeLabelEnabled);
}

void TDruckenForm::AuswahlPruefen()
{
    const bool ok = Auswahl().AbschnittGewaehlt();
    FUi->Butt_OK->setEnabled(ok);
    FUi->Butt_View->setEnabled(ok);
    // Without a chosen section the default moves to Abbruch, so Enter never lands on a disabled
    // OK.
    FUi->Butt_OK->setDefault(ok);
    FUi->Butt_ESC->setDefault(!ok);
}

bool TDruckenForm::DruckdateiSchreiben()
{
    bool ok = false;
    try {
        ok = DruckdateiErstellen(FPrintFile.toStdString(), FDoc, Auswahl(), FUi->mPrintComment->toPlainText().toStdString());
    } catch (...) {
        ok = false;
    }
    if (!ok) DruckdateiFehlerMelden();
    return ok;
}

void TDruckenForm::Vorschau()
{
    if (!Auswahl().AbschnittGewaehlt()) return;
    // The preview shows the file just written to FPrintFile, not a separate copy.
    if (DruckdateiSchreiben()) ShowTextanzeige(this, FPrintFile, QString());
}

void ShowDruckenDialog(QWidget *DocForm, bool &Ok, const TGetriebeDaten &Doc, QString &Comment,
                       const QString &PrintFile)
{
    Ok = false;
    TDruckenForm f(DocForm, Doc, PrintFile);
    f.ui()->mPrintComment->setPlainText(Comment);
    const bool accepted = f.exec() == QDialog::Accepted;
    // The comment is copied back even on cancel, so an edit survives the next call.
    Comment = f.ui()->mPrintComment->toPlainText();
    // Ok stays false unless the dialog was accepted, a section is still chosen and the file was
    // written.
    if (accepted && f.Auswahl().AbschnittGewaehlt()) Ok = f.DruckdateiSchreiben();
}
