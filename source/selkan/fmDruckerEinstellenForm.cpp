/*
 * Edits the four page margins of the text printout and shows a description of the shared printer.
 * The margins live as 16-bit values in FWerte, mirrored by four line edits in the same order:
 * left, right, top, bottom. Text typed into an edit only reaches FWerte through EditVerlassen,
 * which runs when the edit loses focus and again for all four before OK accepts. Margins()
 * therefore returns only values that passed that check. ShowDruckerEinstellenDialog runs the
 * dialog modally and writes the margins back only on OK.
 */
#include "selkan/fmDruckerEinstellenForm.h"

#include "selkan/SelkanDruck.h"
#include "selkan/shell/ShellRegeln.h"
#include "ui_fmDruckerEinstellenForm.h"

#include <QPageSetupDialog>
#include <QPrinter>

TDruckerEinstellenForm::TDruckerEinstellenForm(QWidget *Parent)
    : QDialog(Parent), FUi(new Ui::TDruckerEinstellenForm)
{
    FUi->setupUi(this);
    // The order must match FWerte and TPrintMargins; EditVerlassen treats indices 0 and 1 as
    // horizontal margins.
    FEdits = {FUi->edLinks, FUi->edRechts, FUi->edOben, FUi->edUnten};
    for (QLineEdit *e : FEdits) e->installEventFilter(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, [this] {
        // Re-reading every edit here also catches text that was typed but never read by a focus
        // change.
        for (int i = 0; i < 4; ++i) EditVerlassen(i);
        accept();
    });
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->btnSetup, &QPushButton::clicked, this, [this] {
        QPageSetupDialog d(&SelkanPrinter(), this);
        d.exec();
        // The page setup may change the printer or paper, so the labels are read again.
        BeschreibungZeigen();
    });
    BeschreibungZeigen();
}

TDruckerEinstellenForm::~TDruckerEinstellenForm() { delete FUi; }

void TDruckerEinstellenForm::SetMargins(const TPrintMargins &M)
{
    FWerte = {M.Links, M.Rechts, M.Oben, M.Unten};
    for (size_t i = 0; i < 4; ++i) FEdits[i]->setText(QString::number(FWerte[i]));
}

TPrintMargins TDruckerEinstellenForm::Margins() const { return {FWerte[0], FWerte[1], FWerte[2], FWerte[3]}; }

void TDruckerEinstellenForm::EditVerlassen(int Index)
{
    const auto i = static_cast<size_t>(Index);
    int16_t v = 0;
    // A margin as large as the page would start every line on a new page.
    const QRectF seite = SelkanPrinter().pageLayout().fullRect(QPageLayout::Millimeter);
    // Left and right are checked against the page width, top and bottom against its height, both
    // in millimetres. Example: on a 210 mm wide page, a left margin of 209 is kept and 210 is
    // refused. A page size of 0 or less turns the check off.
    const double grenze = Index < 2 ? seite.width() : seite.height();
    if (MarginAusText(FEdits[i]->text().toStdString(), v) && (grenze <= 0 || v < grenze)) FWerte[i] = v;
    // Always rewriting the edit brings back the stored value after refused text and shows accepted
    // text in plain number form.
    FEdits[i]->setText(QString::number(FWerte[i]));
}

bool TDruckerEinstellenForm::eventFilter(QObject *O, QEvent *E)
{
    // The base result is still returned, so the focus-out event also reaches the edit.
    if (E->type() == QEvent::FocusOut)
        for (int i = 0; i < 4; ++i)
            if (FEdits[static_cast<size_t>(i)] == O) EditVerlassen(i);
    return QDialog::eventFilter(O, E);
}

void TDruckerEinstellenForm::BeschreibungZeigen()
{
    const TDruckerBeschreibung b = DruckerBeschreibung(SelkanPrinter());
    FUi->lblDrucker->setText(b.Drucker);
    FUi->lblTreiber->setText(b.Treiber);
    FUi->lblPort->setText(b.Port);
    FUi->lblFormat->setText(b.Format);
    FUi->lblBreite->setText(b.Breite);
    FUi->lblHoehe->setText(b.Hoehe);
}

void ShowDruckerEinstellenDialog(QWidget *MainWindow, bool &Ok, TPrintMargins &Margins)
{
    TDruckerEinstellenForm f(MainWindow);
    f.SetMargins(Margins);
    Ok = f.exec() == QDialog::Accepted;
    // On cancel, the caller's margins stay untouched.
    if (Ok) Margins = f.Margins();
}
