/*
 * Fills and reads back the schematic settings dialog of a document. The constructor fills every
 * page from the document options and the preferences store while FFilling is set, so the signals
 * fired meanwhile change nothing. After that, the drawing check boxes edit FSlots, a working copy
 * of one bit set per control-point slot. The chosen point, the chosen plane point, and the plane
 * label and length go into the preferences at once through Laufzeitwert, even if the dialog is
 * later cancelled. Everything else is written back only by Uebernehmen after OK.
 */
#include "selkan/Form_403.h"

#include "selkan/engine/GrafikFarben.h"
#include "selkan/SelkanHilfe.h"
#include "selkan/schema/GetriebeSchema.h"
#include "shared/XMLPrefs.h"
#include "ui_Form_403.h"

#include <QRadioButton>
#include <QTabBar>

#include <array>

namespace {

// Category of every preferences item read or written here.
constexpr const char *Kategorie = "GraphicOptions";

// The stored switches: key, check box, registered default.
struct TSchalter {
    const char *Name;
    // A pointer to member lets one table reach the same check box in any generated form, for
    // reading in the constructor and for writing in Uebernehmen.
    QCheckBox *Ui::TSchemaPropertiesForm::*Box;
    bool Vorgabe;
};
const std::array<TSchalter, 5> Schalter = {{
    {"ShowCouplePathNumbers", &Ui::TSchemaPropertiesForm::chkShowCouplePathNumbers, false},
    {"ShowMultipleGST", &Ui::TSchemaPropertiesForm::chkShowMultipleGST, false},
    {"ShowSollIstFehler", &Ui::TSchemaPropertiesForm::chkShowSollIstFehler, true},
    {"UeFShowPointNumbers", &Ui::TSchemaPropertiesForm::chkUeFShowPointNumbers, true},
    {"HideLinesBetweenPoints", &Ui::TSchemaPropertiesForm::chkHideLinesBetweenPoints, false},
}};

// The page shown last, for the program's run.
int &LetzteSeite()
{
    // The static keeps the page across dialog instances. PageChanged writes it, and the
    // constructor reads it with a range check.
    static int s = 0;
    return s;
}

// An item that lives for the program's run only: created not stored on first use.
void Laufzeitwert(TCustomXMLPreferences &P, const std::string &Name, const TPrefVariant &V)
{
    // A missing item is registered with the value as its default, and an existing one has its
    // value set, so repeated choices simply overwrite.
    if (!P.FindItem(Kategorie, Name)) P.RegisterDefault(Kategorie, Name, V, true);
    else P.SetValue(Kategorie, Name, V);
}

QString Q(const std::string &S) { return QString::fromStdString(S); }

} // namespace

TSchemaPropertiesForm::TSchemaPropertiesForm(QWidget *Parent, TGetriebeDaten &Doc, TCustomXMLPreferences &Prefs)
    : QDialog(Parent), FUi(std::make_unique<Ui::TSchemaPropertiesForm>()), FDoc(Doc), FPrefs(Prefs)
{
    FUi->setupUi(this);
    HilfeKontextSetzen(this, HilfeSchemaEinstellungen);
    Ui::TSchemaPropertiesForm &u = *FUi;
    // All six tabs in view.
    u.TabSet1->setElideMode(Qt::ElideNone);
    // The tab bar's preferred width plus the left margin on both sides plus 8 pixels, so that all
    // tabs fit unelided.
    setMinimumWidth(u.TabSet1->tabBar()->sizeHint().width() + 2 * layout()->contentsMargins().left() + 8);
    // Stays true until the end of the constructor: the handlers connected below return early
    // meanwhile, so filling the widgets neither alters FSlots nor writes preferences.
    FFilling = true;
    FRahmen = SchemaDialogRahmen(Doc.Struktur);
    // The per-slot bit sets are derived from the display options through the frame's mask. FSlot
    // starts at the frame's preselection and may be replaced in FillPoints.
    FSlots = SlotsAusAnzeige(Doc.Optionen, FRahmen.Maske);
    FSlot = FRahmen.Vorwahl;

    // Scales.
    u.flMv->SetCaption(QStringLiteral("M~v  ="));
    u.flMa->SetCaption(QStringLiteral("M~a  ="));
    u.flMF->SetCaption(QStringLiteral("M~F  ="));
    u.flM->SetCaption(QStringLiteral("M  = 1"));
    u.flLBUR->SetCaption(QStringLiteral("L~BUR ="));
    u.lblMass1->setBuddy(u.edtGeschwMassstab);
    u.lblMass2->setBuddy(u.edtBeschlMassstab);
    u.lblMass3->setBuddy(u.edtKraftMassstab);
    const std::array<TFltEdit *, 3> edits = {u.edtGeschwMassstab, u.edtBeschlMassstab, u.edtKraftMassstab};
    const std::array<double *, 3> werte = {&Doc.Optionen.GeschwMassstab, &Doc.Optionen.BeschlMassstab,
                                           &Doc.Optionen.KraftMassstab};
    for (size_t i = 0; i < edits.size(); ++i) {
        edits[i]->SetValue(*werte[i]);
        // Cyclic neighbours: for i = 0 the next edit is 1 and the previous is 2; for i = 2 they
        // are 0 and 1. So the arrow keys move focus round the three scale edits.
        TFltEdit *naechste = edits[(i + 1) % 3], *vorige = edits[(i + 2) % 3];
        connect(edits[i], &TFltEdit::OnVirtKeyDown, this, [naechste] { naechste->setFocus(); });
        connect(edits[i], &TFltEdit::OnVirtKeyUp, this, [vorige] { vorige->setFocus(); });
    }

    // Options: the document's ten and the five stored switches.
    for (int i = 1; i <= GrafikOptionenAnzahl; ++i)
        findChild<QCheckBox *>(QStringLiteral("chkOption%1").arg(i))->setChecked(Doc.Optionen.GrafikOptionen[i]);
    // A switch missing from the store shows its registered default.
    for (const TSchalter &s : Schalter) (u.*(s.Box))->setChecked(Prefs.GetBoolean(Kategorie, s.Name, s.Vorgabe));
    u.chkHideLinesBetweenPoints->setEnabled(u.chkOption4->isChecked());
    // The line-hiding switch is usable only with option 4 on, and switching option 4 off also
    // clears it. The reference to *FUi lives as long as the dialog, and the connection ends with
    // it.
    connect(u.chkOption4, &QCheckBox::toggled, this, [&u](bool On) {
        u.chkHideLinesBetweenPoints->setEnabled(On);
        if (!On) u.chkHideLinesBetweenPoints->setChecked(false);
    });
    // "Polbahnen" stands on two pages.
    u.chkPolbahnen->setChecked(u.chkOption7->isChecked());
    // The two-way link cannot loop, because setChecked with an unchanged state emits no toggled.
    connect(u.chkOption7, &QCheckBox::toggled, u.chkPolbahnen, &QCheckBox::setChecked);
    connect(u.chkPolbahnen, &QCheckBox::toggled, u.chkOption7, &QCheckBox::setChecked);

    // Axes.
    const std::array<QRadioButton *, 4> achsen = {u.rbKoord0, u.rbKoord1, u.rbKoord2, u.rbKoord3};
    // A stored mode above 3 selects the last axes button.
    achsen[std::min<size_t>(Doc.Optionen.KoordinatenModus, 3)]->setChecked(true);

    // Poles.
    QStringList pole;
    const TPolTabelle &tabelle = Doc.Pole;
    // PolListe asks the pole table through this callback whether pole (i, j) is primary.
    for (const std::string &e : PolListe(FRahmen.Glieder, Doc.Optionen,
                                         [&tabelle](int i, int j) { return PolPrimaer(tabelle, i, j); }))
        pole << Q(e);
    u.chsPole->SetItems(pole);
    u.chsPole->SetBoxWidth(180);
    // The pole box indices start at 1.
    connect(u.btnAllePole, &QPushButton::clicked, this, [&u] {
        for (int i = 1; i <= u.chsPole->BoxCount(); ++i) u.chsPole->Check(i);
    });
    connect(u.btnKeinePole, &QPushButton::clicked, this, [&u] {
        for (int i = 1; i <= u.chsPole->BoxCount(); ++i) u.chsPole->Uncheck(i);
    });
    connect(u.btnStrukturpole, &QPushButton::clicked, this, [&u] {
        for (int i = 1; i <= u.chsPole->BoxCount(); ++i) {
            // Items() is zero-based while Check and Uncheck are one-based. Exactly the entries
            // whose text contains " (Strukturpol)" end up checked.
            if (u.chsPole->Items()[i - 1].contains(QStringLiteral(" (Strukturpol)"))) u.chsPole->Check(i);
            else u.chsPole->Uncheck(i);
        }
    });

    // The drawing kinds of page "Grafik": check box and bit of the slot integer.
    const std::array<std::pair<QCheckBox *, int>, 5> arten = {{{u.chkBahnkurve, 0},
                                                               {u.chkGeschwVektor, 2},
                                                               {u.chkBeschlVektor, 3},
                                                               {u.chkGeschwHodograph, 4},
                                                               {u.chkBeschlHodograph, 5}}};
    // Bit 1 is not in this table: it belongs to the plane positions and is set through
    // chkEbenenlagenAnzeigen on the plane slot.
    for (const auto &[box, bit] : arten)
        connect(box, &QCheckBox::toggled, this, [this, bit](bool On) { SetKind(bit, On); });
    // The combo is filled before its signal is connected, so filling does not call ChoosePoint.
    FillPoints();
    connect(u.cbbSteuerPunkt, &QComboBox::currentIndexChanged, this, [this](int I) { ChoosePoint(I); });

    // Plane positions.
    FillPlanePoints();
    connect(u.cbbSteuerPunktEbene, &QComboBox::currentIndexChanged, this, [this](int I) { ChoosePlanePoint(I); });
    // Bit 1 goes to the slot of the plane combo. ShowPlanePoint then enables or disables the label
    // and length widgets to match.
    connect(u.chkEbenenlagenAnzeigen, &QCheckBox::toggled, this, [this](bool On) {
        SetKind(1, On);
        ShowPlanePoint();
    });
    connect(u.chkEbenenlagenBezeichnen, &QCheckBox::toggled, this, [this](bool On) {
        const int s = PlaneSlot();
        // Slots below 3 have no label or length item. A slot splits into s / 3 and s % 3, for
        // example slot 7 into (2, 1).
        if (FFilling || s < 3) return;
        Laufzeitwert(FPrefs, PlaneShowNumbersName(s / 3, s % 3), TPrefVariant::Boolean(On));
    });
    connect(u.edtEbenenLaenge, &TFltEdit::OnChange, this, [this](TFltEdit *E) {
        const int s = PlaneSlot();
        if (FFilling || s < 3) return;
        Laufzeitwert(FPrefs, PlaneLengthName(s / 3, s % 3), TPrefVariant::Double(E->Value()));
    });

    // Pages.
    int seite = LetzteSeite();
    // A remembered page outside the current tab count falls back to the first page.
    if (seite < 0 || seite >= u.TabSet1->count()) seite = 0;
    u.TabSet1->setCurrentIndex(seite);
    connect(u.TabSet1, &QTabWidget::currentChanged, this, [this](int P) { PageChanged(P); });
    // Paging wraps around: from the last page, (index + 1) % count gives 0.
    connect(u.btnUmblaettern, &QPushButton::clicked, this,
            [&u] { u.TabSet1->setCurrentIndex((u.TabSet1->currentIndex() + 1) % u.TabSet1->count()); });
    connect(u.btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(u.btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    FFilling = false;
    // Shown only after filling ends. Both methods set FFilling themselves and restore it.
    ShowPoint();
    ShowPlanePoint();
}

TSchemaPropertiesForm::~TSchemaPropertiesForm() = default;

void TSchemaPropertiesForm::FillPoints()
{
    FPointSlots.clear();
    QComboBox *c = FUi->cbbSteuerPunkt;
    c->clear();
    // Only slots whose mask entry is not -1 get a combo entry, and FPointSlots maps each combo
    // index back to its slot.
    for (int s = 0; s < SteuerpunktSlots; ++s) {
        if (FRahmen.Maske[static_cast<size_t>(s)] == -1) continue;
        FPointSlots.push_back(s);
        c->addItem(Q(SteuerpunktName(s, FRahmen.ZweiterAntrieb)));
    }
    for (int s : FPointSlots)
        if (FSlots[static_cast<size_t>(s)] != 0) {
            // The first listed slot that already draws something wins over the preselection, and a
            // stored point name that resolves wins over both. For example, listed slots 3, 4 and 6
            // with FSlots[4] = 5 and no stored name give FSlot 4 at combo index 1.
            FSlot = s;
            break;
        }
    if (FPrefs.FindItem(Kategorie, "SelectedSteuerpunkt")) {
        const int s = SteuerpunktSlot(FPrefs.GetText(Kategorie, "SelectedSteuerpunkt"), FRahmen.Maske,
                                      FRahmen.ZweiterAntrieb);
        if (s >= 0) FSlot = s;
    }
    const auto it = std::find(FPointSlots.begin(), FPointSlots.end(), FSlot);
    // A slot that is not listed leaves the combo with no selection (-1).
    c->setCurrentIndex(it == FPointSlots.end() ? -1 : static_cast<int>(it - FPointSlots.begin()));
}

void TSchemaPropertiesForm::ChoosePoint(int Index)
{
    // Index -1 arrives when the combo is cleared, and the bound guards FPointSlots.
    if (FFilling || Index < 0 || Index >= static_cast<int>(FPointSlots.size())) return;
    FSlot = FPointSlots[static_cast<size_t>(Index)];
    // The shown text is stored rather than the slot number; FillPoints turns it back into a slot
    // through SteuerpunktSlot.
    Laufzeitwert(FPrefs, "SelectedSteuerpunkt", TPrefVariant::Text(FUi->cbbSteuerPunkt->currentText().toStdString()));
    ShowPoint();
}

void TSchemaPropertiesForm::ShowPoint()
{
    const bool alt = FFilling;
    FFilling = true;
    // An FSlot outside the slot range shows all five boxes unchecked.
    const int v = FSlot >= 0 && FSlot < SteuerpunktSlots ? FSlots[static_cast<size_t>(FSlot)] : 0;
    Ui::TSchemaPropertiesForm &u = *FUi;
    u.chkBahnkurve->setChecked(v & 1);
    u.chkGeschwVektor->setChecked(v & 4);
    u.chkBeschlVektor->setChecked(v & 8);
    u.chkGeschwHodograph->setChecked(v & 16);
    u.chkBeschlHodograph->setChecked(v & 32);
    FFilling = alt;
}

void TSchemaPropertiesForm::SetKind(int Bit, bool On)
{
    if (FFilling) return;
    // Bit 1 edits the slot chosen in the plane combo; every other bit edits the slot chosen in the
    // point combo.
    const int s = Bit == 1 ? PlaneSlot() : FSlot;
    if (s < 0 || s >= SteuerpunktSlots) return;
    int &v = FSlots[static_cast<size_t>(s)];
    // For example, v = 5 with Bit 2 switched off gives 5 & ~4 = 1.
    v = On ? v | (1 << Bit) : v & ~(1 << Bit);
}

void TSchemaPropertiesForm::FillPlanePoints()
{
    FPlaneSlots = EbenenSlots(FRahmen.Maske);
    QComboBox *c = FUi->cbbSteuerPunktEbene;
    c->clear();
    for (int s : FPlaneSlots) c->addItem(Q(SteuerpunktName(s, FRahmen.ZweiterAntrieb)));
    // The default is the entry named after slot 3 * Abtrieb, and findText gives -1 when it is
    // absent. A stored plane point that is found replaces it.
    int index = c->findText(Q(SteuerpunktName(3 * FRahmen.Abtrieb, FRahmen.ZweiterAntrieb)));
    if (FPrefs.FindItem(Kategorie, "SelectedSteuerpunktEbene")) {
        const int i = c->findText(Q(FPrefs.GetText(Kategorie, "SelectedSteuerpunktEbene")));
        if (i >= 0) index = i;
    }
    // A missing default selects the first entry; only an empty combo stays at -1.
    c->setCurrentIndex(std::max(index, c->count() > 0 ? 0 : -1));
}

int TSchemaPropertiesForm::PlaneSlot() const
{
    const int i = FUi->cbbSteuerPunktEbene->currentIndex();
    // -1 when nothing is selected, which disables the plane widgets in ShowPlanePoint.
    return i >= 0 && i < static_cast<int>(FPlaneSlots.size()) ? FPlaneSlots[static_cast<size_t>(i)] : -1;
}

void TSchemaPropertiesForm::ChoosePlanePoint(int Index)
{
    // Index -1 arrives when the combo is cleared.
    if (FFilling || Index < 0) return;
    Laufzeitwert(FPrefs, "SelectedSteuerpunktEbene",
                 TPrefVariant::Text(FUi->cbbSteuerPunktEbene->currentText().toStdString()));
    ShowPlanePoint();
}

void TSchemaPropertiesForm::ShowPlanePoint()
{
    Ui::TSchemaPropertiesForm &u = *FUi;
    const int s = PlaneSlot();
    const bool alt = FFilling;
    FFilling = true;
    // Plane positions are shown when bit 1 (value 2) of the slot is set.
    const bool an = s >= 0 && (FSlots[static_cast<size_t>(s)] & 2);
    u.chkEbenenlagenAnzeigen->setEnabled(s >= 0);
    u.chkEbenenlagenAnzeigen->setChecked(an);
    // Label and length are loaded only for slots that have them (s >= 3). Otherwise the widgets
    // keep what they last showed.
    if (s >= 3) {
        // Read fresh from the store, so values just written through Laufzeitwert are shown.
        const TSchemaEinstellungen e = SchemaEinstellungenLesen(FPrefs);
        u.chkEbenenlagenBezeichnen->setChecked(e.PlaneShowNumbers(s / 3, s % 3));
        u.edtEbenenLaenge->SetValue(e.PlaneLength(s / 3, s % 3));
    }
    for (QWidget *w : {static_cast<QWidget *>(u.chkEbenenlagenBezeichnen), static_cast<QWidget *>(u.edtEbenenLaenge),
                       static_cast<QWidget *>(u.flLBUR), static_cast<QWidget *>(u.lblLaengeMm)})
        w->setEnabled(an);
    FFilling = alt;
}

void TSchemaPropertiesForm::PageChanged(int Page)
{
    // Remembered for the next opening of the dialog.
    LetzteSeite() = Page;
    // The plane list follows the point chosen on page "Grafik" when it has plane positions.
    QComboBox *c = FUi->cbbSteuerPunktEbene;
    // Matching by text works because both combos name their slots with SteuerpunktName. A point
    // without plane positions selects the first plane entry. An index change here also stores the
    // plane choice through ChoosePlanePoint.
    const int i = c->findText(FUi->cbbSteuerPunkt->currentText());
    c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
    ShowPlanePoint();
}

void TSchemaPropertiesForm::Uebernehmen(TGrafikOptionen &Programm)
{
    Ui::TSchemaPropertiesForm &u = *FUi;
    TAnalyseOptionen &o = FDoc.Optionen;
    o.GeschwMassstab = u.edtGeschwMassstab->Value();
    o.BeschlMassstab = u.edtBeschlMassstab->Value();
    o.KraftMassstab = u.edtKraftMassstab->Value();
    const std::array<QRadioButton *, 4> achsen = {u.rbKoord0, u.rbKoord1, u.rbKoord2, u.rbKoord3};
    // If no axes button is checked, KoordinatenModus keeps its old value.
    for (size_t i = 0; i < achsen.size(); ++i)
        if (achsen[i]->isChecked()) o.KoordinatenModus = static_cast<uint8_t>(i);
    // The options go into the document, which indexes from 1, and into a zero-based array for the
    // program-wide options.
    bool optionen[GrafikOptionenAnzahl];
    for (int i = 1; i <= GrafikOptionenAnzahl; ++i) {
        optionen[i - 1] = findChild<QCheckBox *>(QStringLiteral("chkOption%1").arg(i))->isChecked();
        o.GrafikOptionen[i] = optionen[i - 1];
    }
    GrafikOptionenSetzen(Programm, optionen);
    // The per-slot bit sets go back into the display options through the same mask they came from.
    AnzeigeAusSlots(o, FSlots, FRahmen.Maske);
    // These switches are stored with SetBoolean, unlike the items written through Laufzeitwert.
    for (const TSchalter &s : Schalter) FPrefs.SetBoolean(Kategorie, s.Name, (u.*(s.Box))->isChecked());
    std::vector<std::string> liste;
    for (const QString &e : u.chsPole->Items()) liste.push_back(e.toStdString());
    PolAuswahlAusListe(o, liste);
}

void ShowSchemaProperties(QWidget *Owner, bool &Changed, TGetriebeDaten &Doc, TCustomXMLPreferences &Prefs,
                          TGrafikOptionen &Programm)
{
    // Changed stays false on cancel, although Laufzeitwert items may already have been changed
    // while the dialog was open.
    Changed = false;
    TSchemaPropertiesForm f(Owner, Doc, Prefs);
    if (f.exec() != QDialog::Accepted) return;
    f.Uebernehmen(Programm);
    Changed = true;
}
