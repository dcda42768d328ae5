/*
 * Qt dialogs for editing an optimisation task: the task class bits, the µ_min limit, the variable
 * vector with its selection dialog, the bounds grid and the requirement catalogue grid. Each form
 * works on its own copy of the caller's data, and its Show… or …Dialog function writes values back
 * only when the form was accepted. Buttons labelled "Abbruch" in some forms end with ModalAbort,
 * which ModalErgebnis turns into Abort, apart from the plain Cancel of a reject or the close box.
 * The variable lists keep each full line text in the item role ZeileRolle; the delegate paints
 * from it, and the lists are read back from it. TSelkanAufgabeDialoge forwards each task command
 * to these functions for OptAufgabeBearbeiten.
 */
#include "selkan/AufgabeDialoge.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <optional>
#include <string>

#include "selkan/AntriebDialoge.h"
#include "selkan/EingabeHilfe.h"
#include "selkan/SelkanHilfe.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/FlEditCo.h"
#include "shared/ui/FltEdit.h"
#include "shared/ui/GridUtil.h"
#include "shared/ui/Tools1Ui.h"
#include "ui_fmEditVarVektor.h"
#include "ui_fmEingabeFoKat.h"
#include "ui_fmEingabeMueMin.h"
#include "ui_fmEingabeSchranken.h"
#include "ui_fmEingabeSynthAufgabe.h"
#include "ui_fmSelectVar.h"

// Accepted is tested first, then the custom code ModalAbort that the "Abbruch" buttons pass to
// done(); every other result, including reject() and the close box, counts as Cancel.
TModalErgebnis ModalErgebnis(int DialogResult)
{
    if (DialogResult == QDialog::Accepted) return TModalErgebnis::Ok;
    if (DialogResult == ModalAbort) return TModalErgebnis::Abort;
    return TModalErgebnis::Cancel;
}

// The order matters: "\r\n" is replaced before any lone '\r', so "a\r\nb" becomes "a\nb" and not
// "a\n\nb".
QString AufgabeMeldung(const std::string &Text)
{
    QString T = Q(Text);
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return T;
}

namespace {

// The item data slot that holds the full line text. The display text set beside it is only the
// readable short and long fields.
constexpr int ZeileRolle = Qt::UserRole + 1;

// Lines of the variable lists: the line text (identifier|short|long) is the item's data; the
// display text stays readable for assistive tools.
class TVarZeileDelegate : public QStyledItemDelegate {
public:
    // With MitNummer the line is painted as X[i], short and long fields (the vector list); without
    // it, as a bold short field and a long field (the selection lists).
    TVarZeileDelegate(QObject *Parent, bool MitNummer) : QStyledItemDelegate(Parent), FMitNummer(MitNummer) {}

    // Every line is 18 px high, which matches the setUniformItemSizes used on the lists.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {100, 18}; }

    void paint(QPainter *P, const QStyleOptionViewItem &Opt, const QModelIndex &I) const override
    {
        // The style paints background, focus and selection with the text cleared, so the item's
        // display text never shows beneath the painted fields.
        QStyleOptionViewItem O(Opt);
        initStyleOption(&O, I);
        O.text.clear();
        O.widget->style()->drawControl(QStyle::CE_ItemViewItem, &O, P, O.widget);
        const std::string Zeile = S(I.data(ZeileRolle).toString());
        const bool Gewaehlt = O.state & QStyle::State_Selected;
        P->save();
        P->setPen(O.palette.color(Gewaehlt ? QPalette::HighlightedText : QPalette::Text));
        const QRect R = O.rect;
        int x = R.left();
        // Paints one column of width Breite at x, clipped to that column, with the text inset 4 px
        // on each side, then moves x on. With numbers, the columns are 0–40, 40–100 and 100 to the
        // right edge.
        auto Feld = [&](const QString &Text, int Breite, bool Fett) {
            P->setFont(DesignFont("Arial", 10, Fett));
            const QRect F(x + 4, R.top(), std::max(0, Breite - 8), R.height());
            P->setClipRect(QRect(x, R.top(), Breite, R.height()));
            P->drawText(F, Qt::AlignVCenter | Qt::AlignLeft, Text);
            x += Breite;
        };
        if (FMitNummer) {
            // Rows are shown 1-based, so the first line reads X[1].
            Feld(QStringLiteral("X[%1]").arg(I.row() + 1), 40, false);
            Feld(Q(VarListenFeld(Zeile, 1)), 60, false);
            Feld(Q(VarListenFeld(Zeile, 2)), R.width() - 100, false);
        } else {
            Feld(Q(VarListenFeld(Zeile, 1)), 60, true);
            Feld(Q(VarListenFeld(Zeile, 2)), R.width() - 60, false);
        }
        P->restore();
    }

private:
    bool FMitNummer;
};

// The display text is fields 1 and 2 joined by two spaces. Aktualisieren and Sammeln later rebuild
// identifiers from the ZeileRolle line, not from this text.
void ZeileAnhaengen(QListWidget *L, const TVariablenRegister &R, uint16_t Id)
{
    const std::string Z = VarListenZeile(R, Id);
    auto *It = new QListWidgetItem(Q(VarListenFeld(Z, 1) + "  " + VarListenFeld(Z, 2)), L);
    It->setData(ZeileRolle, Q(Z));
}

// True only for a single typed digit character. The event filters consume these keys, so the lists
// never receive them.
bool IstZiffer(const QKeyEvent *E)
{
    return E->text().size() == 1 && E->text().at(0).isDigit();
}

// Keep the last row from ending exactly on the button bar: toggle its height by one pixel.
void PanelHoeheAnpassen(QDialog *D, QTableWidget *Grid, QWidget *Panel)
{
    // Pitch is one row plus its grid line, and Oben is the height above the panel. Example:
    // section 20 gives Pitch 21; with height 292 and a 40 px panel, Oben = 251, 251 % 21 ≠ 0, so
    // nothing changes. At Oben = 252 with at least 12 rows, the panel switches between 40 and 41
    // px.
    const int Pitch = Grid->verticalHeader()->defaultSectionSize() + 1;
    const int Oben = D->height() - Panel->height() - 1;
    if (Pitch > 0 && Oben % Pitch == 0 && Oben / Pitch <= Grid->rowCount())
        Panel->setFixedHeight(Panel->height() > 40 ? 40 : 41);
}

// The frame of a grid dialog: no help button, may be maximised, not below its minimum size; the
// grid's first column is FirstColWidth wide and Escape in the grid cancels.
TGridSetup GridDialogEinrichten(QDialog *D, int MinBreite, int MinHoehe, size_t Zeilen, int Spalte1, int FirstColWidth)
{
    // The Escape handler holds the raw dialog pointer. The setup is only used by an extender that
    // lives inside that dialog.
    D->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    D->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    D->setMinimumSize(MinBreite, MinHoehe);
    TGridSetup Setup;
    GridSetupInit(Setup);
    GridSetupRowCount(Setup, uint16_t(Zeilen));
    GridSetupStartCell(Setup, 1, Spalte1);
    Setup.FirstColWidth = FirstColWidth;
    Setup.OnEscape = [D](QTableWidget *) { D->reject(); };
    return Setup;
}

// OK of a grid dialog: the cell being edited counts; a fault of the check (its text, none when
// the data pass) is shown and the dialog stays open on the grid.
void GridDialogOk(QDialog *D, QPushButton *Ok, TGridExtender &Ext, QTableWidget *Grid,
                  const std::function<std::optional<std::string>()> &Pruefen)
{
    // Moving focus to OK ends an open cell edit, and Commit writes the grid's pending cell into
    // the bound arrays before Pruefen reads them.
    Ok->setFocus();
    Ext.Commit();
    // accept() is reached only when Pruefen returns no text. Any text is shown with normalised
    // line breaks, and focus goes back to the grid.
    if (const std::optional<std::string> Fehler = Pruefen()) {
        ErrorMessage(AufgabeMeldung(*Fehler));
        Grid->setFocus();
        return;
    }
    D->accept();
}

}  // namespace

// ---------------------------------------------------------------- class

TEingabeSynthAufgabeForm::TEingabeSynthAufgabeForm(QWidget *Owner, int Klasse)
    : QDialog(Owner), ui(std::make_unique<Ui::TEingabeSynthAufgabeForm>()), FAuswahl(SynthAufgabeAuswahl(Klasse))
{
    // The layout's fixed size constraint keeps the dialog at its content size, since switching
    // notebook pages would otherwise leave it resizable.
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeSyntheseaufgabe);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Each radio button maps to a bit number and whether checking it sets or clears that bit. The
    // two buttons of a pair share one bit, for example RadioBtn11 clears bit 0 and RadioBtn12 sets
    // it; bits 0, 3, 4, 5 and 6 are used.
    const std::pair<QRadioButton *, std::pair<int, bool>> Knoepfe[] = {
        {ui->RadioBtn11, {0, false}},         {ui->RadioBtn12, {0, true}},
        {ui->rbBtntransformiert, {3, true}},  {ui->rbBtnNTransformiert, {3, false}},
        {ui->rbBtnPunktlagen, {5, false}},    {ui->rbBtnEbenenlagen, {5, true}},
        {ui->rbBtnKoppelpunkt, {4, false}},   {ui->rbBtnSchwingenpunkt, {4, true}},
        {ui->rbBtnGemeinsam, {6, true}},      {ui->rbBtnGetrennt, {6, false}},
    };
    for (const auto &[Knopf, Bit] : Knoepfe)
        connect(Knopf, &QRadioButton::toggled, this, [this, Bit](bool An) {
            // toggled fires for both the button that turns on and the one that turns off, so only
            // the checked one acts. FSetting suppresses the echo while Anzeigen checks buttons
            // itself.
            if (An && !FSetting) this->Bit(Bit.first, Bit.second);
        });
    connect(ui->Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    Anzeigen();
}

TEingabeSynthAufgabeForm::~TEingabeSynthAufgabeForm() = default;

// Example: FAuswahl 0b0001 with Bit(3, true) gives 0b1001, then Bit(0, false) gives 0b1000. Only
// bit 0 triggers a redraw, because it also picks the notebook page.
void TEingabeSynthAufgabeForm::Bit(int Nummer, bool Setzen)
{
    if (Setzen)
        FAuswahl = uint16_t(FAuswahl | (1u << Nummer));
    else
        FAuswahl = uint16_t(FAuswahl & ~(1u << Nummer));
    if (Nummer == 0) Anzeigen();
}

void TEingabeSynthAufgabeForm::Anzeigen()
{
    // While FSetting is true, the toggled handlers ignore the changes made here, so showing the
    // state never writes bits back.
    FSetting = true;
    const auto B = [this](int n) { return (FAuswahl >> n) & 1; };
    (B(0) ? ui->RadioBtn12 : ui->RadioBtn11)->setChecked(true);
    ui->Notebook->setCurrentIndex(B(0) ? 1 : 0);
    (B(3) ? ui->rbBtntransformiert : ui->rbBtnNTransformiert)->setChecked(true);
    (B(5) ? ui->rbBtnEbenenlagen : ui->rbBtnPunktlagen)->setChecked(true);
    (B(4) ? ui->rbBtnSchwingenpunkt : ui->rbBtnKoppelpunkt)->setChecked(true);
    (B(6) ? ui->rbBtnGemeinsam : ui->rbBtnGetrennt)->setChecked(true);
    FSetting = false;
}

bool SynthAufgabeDialog(QWidget *MainForm, int &Klasse)
{
    // Klasse changes only when the form was accepted; cancel or close leaves it as passed.
    TEingabeSynthAufgabeForm F(MainForm, Klasse);
    if (F.exec() != QDialog::Accepted) return false;
    Klasse = F.Klasse();
    return true;
}

// ---------------------------------------------------------------- µ_min

TEingabeMueMinForm::TEingabeMueMinForm(QWidget *Owner, bool Restriktion, double MueMin)
    : QDialog(Owner), ui(std::make_unique<Ui::TEingabeMueMinForm>())
{
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeUebertragungswinkel);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->FltEdit1->SetValue(MueMin);
    ui->chkMueMinRestrikt->setChecked(Restriktion);
    ui->FltEdit1->setFocus();
    connect(ui->Butt_OK, &QPushButton::clicked, this, &TEingabeMueMinForm::OkClick);
    // Abbruch ends with ModalAbort, so the caller sees Abort; only the close box yields Cancel.
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, [this] { done(ModalAbort); });
}

TEingabeMueMinForm::~TEingabeMueMinForm() = default;

double TEingabeMueMinForm::MueMin() const
{
    return ui->FltEdit1->Value();
}

bool TEingabeMueMinForm::Restriktion() const
{
    return ui->chkMueMinRestrikt->isChecked();
}

// Escape is "&Abbruch" (which the task input answers with its question), not the plain
// cancel of the window's close box.
void TEingabeMueMinForm::keyPressEvent(QKeyEvent *E)
{
    // Only plain Escape is redirected. Escape with a modifier goes to QDialog's own handling,
    // which rejects with Cancel.
    if (E->key() == Qt::Key_Escape && E->modifiers() == Qt::NoModifier) {
        ui->Butt_Abbruch->click();
        return;
    }
    QDialog::keyPressEvent(E);
}

void TEingabeMueMinForm::OkClick()
{
    ui->Butt_OK->setFocus();  // the edit takes its text
    // An invalid value keeps the dialog open, and the edit's text is selected so that typing
    // replaces it.
    if (!MueMinGueltig(MueMin())) {
        ErrorMessage(Q(MueMinBereichText));
        ui->FltEdit1->setFocus();
        ui->FltEdit1->selectAll();
        return;
    }
    accept();
}

TModalErgebnis MueMinDialog(QWidget *MainForm, bool &Restriktion, double &MueMin)
{
    TEingabeMueMinForm F(MainForm, Restriktion, MueMin);
    const TModalErgebnis R = ModalErgebnis(F.exec());
    // Restriktion and MueMin are written only on Ok. Abort and Cancel leave them untouched and are
    // returned so the caller can tell them apart.
    if (R == TModalErgebnis::Ok) {
        MueMin = F.MueMin();
        Restriktion = F.Restriktion();
    }
    return R;
}

// ---------------------------------------------------------------- variable vector

TEditVarVektorForm::TEditVarVektorForm(QWidget *Owner, const TVariablenRegister &R, const TVarVektor &V)
    : QDialog(Owner), ui(std::make_unique<Ui::TEditVarVektorForm>()),
      FRegister(std::make_unique<TVariablenRegister>(R)), FVektor(V)
{
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeVariablenvektor);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(560, 340);
    // A longer vector is cut to MaxOptVariablen before it is shown; on OK the caller receives the
    // shortened vector.
    if (FVektor.size() > size_t(MaxOptVariablen)) FVektor.resize(size_t(MaxOptVariablen));
    // The delegate is parented to the list and is destroyed with it.
    ui->List->setItemDelegate(new TVarZeileDelegate(ui->List, true));
    ui->List->setUniformItemSizes(true);
    ui->List->installEventFilter(this);
    connect(ui->List, &QListWidget::currentRowChanged, this, [this](int) { Aktualisieren(); });
    connect(ui->Butt_Hinzufuegen, &QPushButton::clicked, this, &TEditVarVektorForm::Hinzufuegen);
    connect(ui->Butt_Entfernen, &QPushButton::clicked, this, &TEditVarVektorForm::Entfernen);
    connect(ui->Butt_AllesLoeschen, &QPushButton::clicked, this, &TEditVarVektorForm::AllesLoeschen);
    connect(ui->Butt_NachOben, &QPushButton::clicked, this, [this] { Verschieben(-1); });
    connect(ui->Butt_NachUnten, &QPushButton::clicked, this, [this] { Verschieben(1); });
    // When VarVektorOkErlaubt refuses the current count, the click does nothing and the dialog
    // stays open.
    connect(ui->Butt_OK, &QPushButton::clicked, this, [this] {
        if (VarVektorOkErlaubt(int(FVektor.size()))) accept();
    });
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, [this] { done(ModalAbort); });
    // The last entry becomes current; an empty vector gives -1, which leaves no current row.
    Fuellen(int(FVektor.size()) - 1);
    if (FVektor.empty())
        ui->Butt_Hinzufuegen->setFocus();
    else
        ui->List->setFocus();
}

TEditVarVektorForm::~TEditVarVektorForm() = default;

QListWidget *TEditVarVektorForm::List() const
{
    return ui->List;
}

// Signals are blocked because currentRowChanged would run Aktualisieren, which clears FVektor and
// refills it from the half-built list while the loop still iterates FVektor. An out-of-range
// Aktuell leaves no current row, and Aktualisieren runs once at the end.
void TEditVarVektorForm::Fuellen(int Aktuell)
{
    QListWidget *L = ui->List;
    const QSignalBlocker B(L);
    L->clear();
    for (uint16_t Id : FVektor) ZeileAnhaengen(L, *FRegister, Id);
    if (Aktuell >= 0 && Aktuell < L->count()) L->setCurrentRow(Aktuell);
    Aktualisieren();
}

void TEditVarVektorForm::Aktualisieren()
{
    // The identifiers as the lines hold them.
    FVektor.clear();
    // The list is the source of truth here: after every rebuild or row change, FVektor is
    // recomputed from the line texts, in list order.
    for (int i = 0; i < ui->List->count(); ++i)
        FVektor.push_back(VarListenId(S(ui->List->item(i)->data(ZeileRolle).toString())));
    const int n = int(FVektor.size());
    ui->LabelDim->setText(QString::number(n));
    // VarVektorKnoepfe decides every button state from the count and the current row (-1 when
    // none). OK is also disabled here, separately from the count check on click.
    const TVarVektorKnoepfe K = VarVektorKnoepfe(n, ui->List->currentRow());
    ui->List->setEnabled(K.Liste);
    ui->Butt_Hinzufuegen->setEnabled(K.Hinzufuegen);
    ui->Butt_Entfernen->setEnabled(K.Entfernen);
    ui->Butt_AllesLoeschen->setEnabled(K.AllesLoeschen);
    ui->Butt_NachOben->setEnabled(K.NachOben);
    ui->Butt_NachUnten->setEnabled(K.NachUnten);
    ui->Butt_OK->setEnabled(K.Ok);
    if (n == 0) ui->Butt_Hinzufuegen->setFocus();
}

void TEditVarVektorForm::Hinzufuegen()
{
    // A full vector opens no selection dialog.
    if (int(FVektor.size()) >= MaxOptVariablen) return;
    bool Ok = false;
    std::vector<uint16_t> Gewaehlt;
    ShowSelectVarDialog(this, Ok, FVektor, Gewaehlt, *FRegister);
    if (!Ok) return;
    // The message only informs; VarVektorHinzufuegen still decides what is taken. The current row
    // moves to R.Aktuell when it is non-negative, and otherwise stays.
    if (FVektor.size() + Gewaehlt.size() > size_t(MaxOptVariablen)) InfoMessage(AufgabeMeldung(VarVektorZuVieleText));
    const TVarHinzufuegen R = VarVektorHinzufuegen(FVektor, Gewaehlt);
    Fuellen(R.Aktuell >= 0 ? R.Aktuell : ui->List->currentRow());
    if (!FVektor.empty()) ui->List->setFocus();
}

void TEditVarVektorForm::Entfernen()
{
    // VarVektorEntfernen edits FVektor and returns the row to make current, which Fuellen selects
    // after the rebuild.
    const int Neu = VarVektorEntfernen(FVektor, ui->List->currentRow());
    Fuellen(Neu);
}

void TEditVarVektorForm::AllesLoeschen()
{
    FVektor.clear();
    Fuellen(-1);
}

void TEditVarVektorForm::Verschieben(int Richtung)
{
    const int Neu = VarVektorVerschieben(FVektor, ui->List->currentRow(), Richtung);
    Fuellen(Neu);
}

bool TEditVarVektorForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == ui->List && Event->type() == QEvent::KeyPress) {
        auto *E = static_cast<QKeyEvent *>(Event);
        // Only keypad plus and minus move entries, so the plus and minus keys of the main keyboard
        // still reach the list.
        const bool Block = E->modifiers() & Qt::KeypadModifier;
        if (E->key() == Qt::Key_Delete) {
            // Delete is consumed even when removing is disabled, so the list never receives it.
            if (ui->Butt_Entfernen->isEnabled()) Entfernen();
            return true;
        }
        if (Block && E->key() == Qt::Key_Plus) {
            if (ui->Butt_NachUnten->isEnabled()) Verschieben(1);
            return true;
        }
        if (Block && E->key() == Qt::Key_Minus) {
            if (ui->Butt_NachOben->isEnabled()) Verschieben(-1);
            return true;
        }
        if (IstZiffer(E)) return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

TModalErgebnis ShowEditVarVektorDialog(QWidget *MainForm, bool &Ok, const TVariablenRegister &R, TVarVektor &V)
{
    // Ok is false unless accepted. V is replaced only on Ok, and the returned result distinguishes
    // Abort from Cancel.
    Ok = false;
    TEditVarVektorForm F(MainForm, R, V);
    const TModalErgebnis E = ModalErgebnis(F.exec());
    if (E == TModalErgebnis::Ok) {
        V = F.Vektor();
        Ok = true;
    }
    return E;
}

// ---------------------------------------------------------------- variable selection

TSelectVarForm::TSelectVarForm(QWidget *Owner, const TVariablenRegister &R, const TVarVektor &V)
    : QDialog(Owner), ui(std::make_unique<Ui::TSelectVarForm>())
{
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeVariablenvektor);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // VarAngebot supplies the offered identifiers for page 0 (Konstruktiv) and page 1 (Antrieb). A
    // page with no lines gets a disabled list.
    const TVarAngebot A = VarAngebot(R, V);
    for (int s = 0; s < 2; ++s) {
        QListWidget *L = Liste(s);
        L->setItemDelegate(new TVarZeileDelegate(L, false));
        L->setUniformItemSizes(true);
        for (uint16_t Id : s == 0 ? A.Konstruktiv : A.Antrieb) ZeileAnhaengen(L, R, Id);
        L->setEnabled(L->count() > 0);
        L->installEventFilter(this);
        connect(L, &QListWidget::itemSelectionChanged, this, [this, s] {
            // On the drive page the selection rule runs before Sammeln, so the collected selection
            // already reflects any change the rule made.
            if (s == 1) AntriebRegel();
            Sammeln();
        });
        connect(L, &QListWidget::currentRowChanged, this, [this, s] {
            // The rule also runs on a current-row change, because it takes the current row as
            // input.
            if (s == 1) AntriebRegel();
        });
    }
    connect(ui->Notebook, &QTabWidget::currentChanged, this, [this](int Seite) { SeiteZeigen(Seite); });
    connect(ui->Butt_OK, &QPushButton::clicked, this, [this] {
        Sammeln();
        accept();
    });
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // The drive page opens first only when the constructive list is empty and the drive list is
    // not. currentChanged does not fire when the index is already Start, so SeiteZeigen is then
    // called directly.
    const int Start = Liste(0)->count() == 0 && Liste(1)->count() > 0 ? 1 : 0;
    if (ui->Notebook->currentIndex() != Start)
        ui->Notebook->setCurrentIndex(Start);
    else
        SeiteZeigen(Start);
}

TSelectVarForm::~TSelectVarForm() = default;

QListWidget *TSelectVarForm::Liste(int Seite) const
{
    return Seite == 0 ? ui->ListKonstruktiv : ui->ListAntrieb;
}

void TSelectVarForm::SeiteZeigen(int Seite)
{
    QListWidget *L = Liste(Seite);
    const bool Zeilen = L->count() > 0;
    // OK is enabled only on a page with lines; otherwise focus goes to Abbruch.
    ui->Butt_OK->setEnabled(Zeilen);
    if (Zeilen)
        L->setFocus();
    else
        ui->Butt_Abbruch->setFocus();
    // The selection is collected from the page now shown, so lines selected on the other page are
    // not returned.
    Sammeln();
}

void TSelectVarForm::Sammeln()
{
    // The result holds the selected identifiers of the current page only, in list order.
    FAuswahl.clear();
    QListWidget *L = Liste(ui->Notebook->currentIndex());
    for (int i = 0; i < L->count(); ++i)
        if (L->item(i)->isSelected()) FAuswahl.push_back(VarListenId(S(L->item(i)->data(ZeileRolle).toString())));
}

void TSelectVarForm::AntriebRegel()
{
    // The guard stops reentry while the rule's own selection changes are being applied.
    if (FRegelAktiv) return;
    QListWidget *L = ui->ListAntrieb;
    std::vector<std::string> Zeilen;
    std::vector<bool> Gewaehlt;
    for (int i = 0; i < L->count(); ++i) {
        Zeilen.push_back(S(L->item(i)->data(ZeileRolle).toString()));
        Gewaehlt.push_back(L->item(i)->isSelected());
    }
    // AntriebAuswahlRegel may rewrite Gewaehlt from the line texts and the current row; when it
    // returns false, the list is left as it is.
    if (!AntriebAuswahlRegel(Zeilen, Gewaehlt, L->currentRow())) return;
    FRegelAktiv = true;
    {
        // With the list's signals blocked, writing the selection item by item fires no
        // itemSelectionChanged, so neither the rule nor Sammeln runs once per item. The viewport
        // is then repainted once.
        const QSignalBlocker B(L);
        for (int i = 0; i < L->count(); ++i) L->item(i)->setSelected(Gewaehlt[size_t(i)]);
    }
    L->viewport()->update();
    FRegelAktiv = false;
}

bool TSelectVarForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // The filter sits on both selection lists and drops only digit keys; all other keys pass on.
    if (Event->type() == QEvent::KeyPress && IstZiffer(static_cast<QKeyEvent *>(Event))) return true;
    return QDialog::eventFilter(Watched, Event);
}

void ShowSelectVarDialog(QWidget *Owner, bool &Ok, const TVarVektor &V, std::vector<uint16_t> &Ergebnis,
                         const TVariablenRegister &R)
{
    Ok = false;
    // The result is cleared first, so a cancelled dialog returns Ok false with an empty selection.
    Ergebnis.clear();
    TSelectVarForm F(Owner, R, V);
    if (F.exec() != QDialog::Accepted) return;
    Ergebnis = F.Auswahl();
    Ok = true;
}

// ---------------------------------------------------------------- bounds

TEingabeSchrankenForm::TEingabeSchrankenForm(QWidget *Owner, const TSchrankenDaten &Daten)
    : QDialog(Owner), ui(std::make_unique<Ui::TEingabeSchrankenForm>()),
      FDaten(std::make_unique<TSchrankenDaten>(Daten)), FExt(std::make_unique<TGridExtender>())
{
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeSchranken);
    // The form's copy is clamped to 1..MaxOptVariablen rows, so the grid always has at least one
    // row.
    FDaten->Anzahl = int16_t(std::clamp(int(FDaten->Anzahl), 1, MaxOptVariablen));
    const size_t n = size_t(FDaten->Anzahl);
    // The first column, 50 px wide, carries the row labels X[1], X[2] and so on; the four bound
    // columns follow it.
    TGridSetup Setup = GridDialogEinrichten(this, 240, 146, n, 3, 50);
    GridSetupAddShortStrColumn(Setup, std::span<std::string>(FDaten->Name.data(), n), 69, false);
    GridSetupAddDoubleColumn(Setup, std::span<double>(FDaten->Wert.data(), n), 99, false);
    GridSetupAddDoubleColumn(Setup, std::span<double>(FDaten->Untere.data(), n), 99, true);
    GridSetupAddDoubleColumn(Setup, std::span<double>(FDaten->Obere.data(), n), 99, true);
    FExt->Attach(ui->Grid, Setup);
    ui->Grid->setHorizontalHeaderLabels({QStringLiteral("Größe"), QStringLiteral("aktueller Wert"),
                                         QStringLiteral("untere Schranke"), QStringLiteral("obere Schranke")});
    QStringList Zeilen;
    for (size_t i = 1; i <= n; ++i) Zeilen << QStringLiteral("X[%1]").arg(i);
    ui->Grid->setVerticalHeaderLabels(Zeilen);
    GridCornerText(*FExt, QStringLiteral("Var."));
    // The default width is 50+69+3·99+40 = 456 px, or the header-fitting width when that is
    // larger.
    resize(std::max(50 + 69 + 3 * 99 + 40, GridFitHeaderLabels(ui->Grid)), 320);
    connect(ui->Butt_OK, &QPushButton::clicked, this, &TEingabeSchrankenForm::OkClick);
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, [this] { done(ModalAbort); });
}

TEingabeSchrankenForm::~TEingabeSchrankenForm() = default;

QTableWidget *TEingabeSchrankenForm::Grid() const
{
    return ui->Grid;
}

void TEingabeSchrankenForm::OkClick()
{
    GridDialogOk(this, ui->Butt_OK, *FExt, ui->Grid, [this]() -> std::optional<std::string> {
        TSchrankenFehler F = SchrankenPruefen(*FDaten);
        // Index 0 of the check result means the data pass; any other index comes with the text to
        // show.
        if (F.Index == 0) return std::nullopt;
        return std::move(F.Text);
    });
}

void TEingabeSchrankenForm::resizeEvent(QResizeEvent *E)
{
    QDialog::resizeEvent(E);
    // Each resize checks again whether the last row would end exactly on the button bar.
    PanelHoeheAnpassen(this, ui->Grid, ui->ButtonPanel);
}

TModalErgebnis ShowSchrankenDialog(QWidget *MainForm, bool &Ok, TSchrankenDaten &S)
{
    Ok = false;
    // With no variables the dialog is not opened, and Keins is returned.
    if (S.Anzahl <= 0) return TModalErgebnis::Keins;
    TEingabeSchrankenForm F(MainForm, S);
    const TModalErgebnis E = ModalErgebnis(F.exec());
    if (E != TModalErgebnis::Ok) return E;
    const int n = F.Daten().Anzahl;
    // Only the bounds are copied back: entries 1..n take the grid values, entries above n up to
    // MaxOptVariablen are set to 0, and names and current values in S are left unchanged.
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        S.Untere[i] = i <= n ? F.Daten().Untere[i] : 0;
        S.Obere[i] = i <= n ? F.Daten().Obere[i] : 0;
    }
    Ok = true;
    return E;
}

// ---------------------------------------------------------------- catalogue

TEingabeFoKatForm::TEingabeFoKatForm(QWidget *Owner, const TFoKatEingabe &E, const std::vector<std::string> &Texte)
    : QDialog(Owner), ui(std::make_unique<Ui::TEingabeFoKatForm>()), FDaten(std::make_unique<TFoKatEingabe>(E)),
      FTexte(Texte), FSpalten(FoKatSpalten(E.Klasse)), FExt(std::make_unique<TGridExtender>())
{
    ui->setupUi(this);
    HilfeKontextSetzen(this, HilfeForderungskatalog);
    // Rows are clamped to 1..MaxStellungen. FTexte is then resized to that count, padded with
    // empty strings or cut.
    FDaten->Anzahl = int16_t(std::clamp(int(FDaten->Anzahl), 1, MaxStellungen));
    const size_t n = size_t(FDaten->Anzahl);
    FTexte.resize(n);
    // Column 0 holds row labels; column 1 is Antrieb, columns 2..1+Werte are the FSpalten tables,
    // and the last column is the text column. With three FSpalten, distributing is allowed in
    // columns 2, 3 and 4.
    TGridSetup Setup = GridDialogEinrichten(this, 350, 155, n, 2, 39);
    const int Werte = int(FSpalten.size());
    Setup.OnCellSelected = [this, Werte](QTableWidget *, int Col, int, const QString &) {
        ui->Butt_Verteilen->setEnabled(Col >= 2 && Col <= 1 + Werte);
    };
    constexpr int Breite = 90;
    GridSetupAddDoubleColumn(Setup, std::span<double>(FDaten->Antrieb.data(), n), Breite, false);
    for (const TFoKatSpalte &Sp : FSpalten)
        GridSetupAddDoubleColumn(Setup, std::span<double>(FDaten->T[Sp.Tabelle].data(), n), Breite, true);
    GridSetupAddShortStrColumn(Setup, std::span<std::string>(FTexte.data(), n), 140, false);
    FExt->Attach(ui->Grid, Setup);
    QStringList Koepfe{Q(FoKatAntriebKopf(FDaten->Linear))};
    for (const TFoKatSpalte &Sp : FSpalten) Koepfe << Q(Sp.Kopf);
    Koepfe << QStringLiteral("Syntheseinformationen");
    ui->Grid->setHorizontalHeaderLabels(Koepfe);
    GridCornerText(*FExt, QStringLiteral("GST"));
    // Wide enough for every column.
    const QMargins Rand = layout()->contentsMargins();
    // The width includes the layout margins, so the header-fitted grid is not clipped.
    resize(std::max(350, GridFitHeaderLabels(ui->Grid) + Rand.left() + Rand.right()), 360);
    // The cursor already stands in a cell; distributing follows it, also before the first move.
    ui->Butt_Verteilen->setEnabled(FExt->Info().Col >= 2 && FExt->Info().Col <= 1 + Werte);
    connect(ui->Butt_OK, &QPushButton::clicked, this, &TEingabeFoKatForm::OkClick);
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Butt_Verteilen, &QPushButton::clicked, this, &TEingabeFoKatForm::Verteilen);
}

TEingabeFoKatForm::~TEingabeFoKatForm() = default;

QTableWidget *TEingabeFoKatForm::Grid() const
{
    return ui->Grid;
}

void TEingabeFoKatForm::Verteilen()
{
    // Commit first, so an open edit is in the table before the range dialog reads it.
    FExt->Commit();
    const int Col = FExt->Info().Col;
    if (Col < 2 || Col > 1 + int(FSpalten.size())) return;
    const int n = FDaten->Anzahl;
    // The current row is clamped into 1..n. It becomes the start row of the range, and the last
    // row is its end.
    const int Row = std::clamp(FExt->Info().Row, 1, n);
    TVerteilung V;
    // Column Col maps to FSpalten[Col-2]; for example, Col 3 reads the table of FSpalten[1].
    const std::span<const double> Spalte(FDaten->T[FSpalten[size_t(Col - 2)].Tabelle].data(), size_t(n));
    if (!ShowRangeFillDialog(this, Spalte, Row, n, V)) return;
    GridWerteVerteilen(*FExt, Col, V);
}

void TEingabeFoKatForm::OkClick()
{
    GridDialogOk(this, ui->Butt_OK, *FExt, ui->Grid, [this]() -> std::optional<std::string> {
        std::string Fehler = FoKatWichtungPruefen(*FDaten);
        // An empty text from the weight check means the data pass.
        if (Fehler.empty()) return std::nullopt;
        return Fehler;
    });
}

void TEingabeFoKatForm::resizeEvent(QResizeEvent *E)
{
    QDialog::resizeEvent(E);
    PanelHoeheAnpassen(this, ui->Grid, ui->ButtonPanel);
}

void ShowFoKatDialog(QWidget *MainForm, bool &Ok, TFoKatEingabe &E, const TGetriebeDaten &D)
{
    Ok = false;
    // A catalogue with no rows opens no dialog, and Ok stays false.
    if (E.Anzahl <= 0) return;
    std::vector<std::string> Texte;
    const int n = FoKatZeilen(E);
    // Texts are taken for rows 1..n but no further than MaxGSTText; the form pads any rows beyond
    // with empty strings. Edited texts are not written back, since D is only read.
    for (int k = 1; k <= n && k <= MaxGSTText; ++k) Texte.push_back(D.Steuerung.GSTText[k]);
    TEingabeFoKatForm F(MainForm, E, Texte);
    if (F.exec() != QDialog::Accepted) return;
    TFoKatEingabe Kopie = F.Daten();
    // The derived tables are computed on a copy. Only tables 0 to 7, rows 1..n, go back into E;
    // Antrieb and Anzahl in E stay as they were.
    FoKatAbgeleiteteTabellen(Kopie);
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= n; ++k) E.T[t][k] = Kopie.T[t][k];
    Ok = true;
}

// ---------------------------------------------------------------- task commands

bool TSelkanAufgabeDialoge::SynthAufgabe(int &Klasse)
{
    // Each command opens its dialog on FOwner.
    return SynthAufgabeDialog(FOwner, Klasse);
}

bool TSelkanAufgabeDialoge::Forderungskatalog(TFoKatEingabe &E, const TGetriebeDaten &D)
{
    bool Ok = false;
    ShowFoKatDialog(FOwner, Ok, E, D);
    return Ok;
}

TModalErgebnis TSelkanAufgabeDialoge::Variablenvektor(const TVariablenRegister &R, TVarVektor &V)
{
    bool Ok = false;
    // The Ok flag is dropped; the returned TModalErgebnis tells Ok, Abort and Cancel apart.
    return ShowEditVarVektorDialog(FOwner, Ok, R, V);
}

TModalErgebnis TSelkanAufgabeDialoge::Schranken(TSchrankenDaten &S)
{
    bool Ok = false;
    // The Ok flag is dropped; Keins is returned when there are no variables.
    return ShowSchrankenDialog(FOwner, Ok, S);
}

TModalErgebnis TSelkanAufgabeDialoge::MueMin(bool &Restriktion, double &MueMin)
{
    return MueMinDialog(FOwner, Restriktion, MueMin);
}

bool TSelkanAufgabeDialoge::AbbruchBestaetigen()
{
    // The answer to the yes/no question is returned as is.
    return WarningYesNo(AufgabeMeldung(AufgabeAbbrechenText));
}

void OptAufgabeBearbeiten(TGetriebeDaten &D, QWidget *MainForm, bool &Changed, int Part)
{
    // Builds the dialog set on MainForm and passes it, with Part and Changed in the other order,
    // to the global OptAufgabeBearbeiten overload that takes the dialog set.
    TSelkanAufgabeDialoge Dlg(MainForm);
    ::OptAufgabeBearbeiten(D, Part, Changed, Dlg);
}
