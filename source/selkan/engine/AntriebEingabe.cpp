/*
 * Supports editing of drive motion. It moves a drive table with its block codes and texts into an
 * editable grid record and back, checks block codes, and parses row ranges for linear
 * distribution. AntriebSteuerungBearbeiten runs the dialogs on a working copy and writes back to
 * the control only when every dialog is confirmed.
 */
#include "selkan/engine/AntriebEingabe.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "shared/FlEditCo.h"

// Unused slots hold velocity 1 and zero for everything else, the same defaults that
// AntriebsgroessenEingabeCopy writes beyond Anzahl.
void AntriebsgroessenEingabeInit(TAntriebsgroessenEingabe &E)
{
    E.Anzahl = 0;
    E.Lage.Fill(0);
    E.Geschw.Fill(1.0);
    E.Beschl.Fill(0);
    E.Block.Fill(0);
    for (int k = 1; k <= MaxStellungen; ++k) E.Text[k].clear();
    E.Antrieb = 1;
    E.Linear = false;
}

void AntriebsgroessenEingabeCopy(TAntriebsgroessenEingabe &Dest, const TAntriebsgroessenEingabe &Src)
{
    Dest.Anzahl = Src.Anzahl;
    Dest.Antrieb = Src.Antrieb;
    Dest.Linear = Src.Linear;
    // Only the first Anzahl positions are copied and all later slots get the defaults, so stale
    // values beyond the count never carry over.
    const int n = std::clamp(int(Src.Anzahl), 0, MaxStellungen);
    for (int k = 1; k <= MaxStellungen; ++k) {
        const bool In = k <= n;
        Dest.Lage[k] = In ? Src.Lage[k] : 0.0;
        Dest.Geschw[k] = In ? Src.Geschw[k] : 1.0;
        Dest.Beschl[k] = In ? Src.Beschl[k] : 0.0;
        Dest.Block[k] = In ? Src.Block[k] : 0;
        Dest.Text[k] = In ? Src.Text[k] : std::string();
    }
}

bool AntriebLinear(int Antrieb)
{
    // Drive types 2, 4 and 5 count as linear.
    return Antrieb == 2 || Antrieb == 4 || Antrieb == 5;
}

void AntriebsgroessenLaden(TAntriebsgroessenEingabe &E, const TAntriebTabelle &T, const TGstInts &Block,
                           const TGstTexte &Texte, int n, int Nummer, int Antrieb)
{
    // The whole record is built first and then copied, so E also gets defaults beyond n.
    auto Quelle = std::make_unique<TAntriebsgroessenEingabe>();
    Quelle->Anzahl = std::clamp(n, 0, MaxStellungen);
    Quelle->Lage = T.Lage;
    Quelle->Geschw = T.Geschw;
    Quelle->Beschl = T.Beschl;
    Quelle->Block = Block;
    for (int k = 1; k <= MaxStellungen; ++k) Quelle->Text[k] = Texte[k];
    Quelle->Antrieb = Nummer;
    Quelle->Linear = AntriebLinear(Antrieb);
    AntriebsgroessenEingabeCopy(E, *Quelle);
}

void AntriebsgroessenZurueck(const TAntriebsgroessenEingabe &E, TAntriebTabelle &T, TGstInts &Block,
                             TGstTexte &Texte)
{
    T.Lage = E.Lage;
    T.Geschw = E.Geschw;
    T.Beschl = E.Beschl;
    Block = E.Block;
    const int n = std::clamp(int(E.Anzahl), 0, MaxStellungen);
    // Tables and codes go back whole, but texts only for the first Anzahl positions.
    for (int k = 1; k <= n; ++k) Texte[k] = E.Text[k];
}

// Code 0 means no block. Each code from 1 up to the largest one used must appear at least twice
// among the first n positions. Example: 1,1,2 fails because 2 appears once, while 1,2,1,2 passes.
// Any code outside 0 … MaxStellungen fails.
bool BlockCodesGueltig(const TGstInts &Block, int n)
{
    n = std::clamp(n, 0, MaxStellungen);
    std::array<int, MaxStellungen + 1> Zahl{};
    int m = 0;
    for (int k = 1; k <= n; ++k) {
        const int c = Block[k];
        if (c < 0 || c > MaxStellungen) return false;
        ++Zahl[size_t(c)];
        m = std::max(m, c);
    }
    for (int b = 1; b <= m; ++b)
        if (Zahl[size_t(b)] < 2) return false;
    return true;
}

namespace {

std::string_view Getrimmt(std::string_view T)
{
    while (!T.empty() && (T.front() == ' ' || T.front() == '\t')) T.remove_prefix(1);
    while (!T.empty() && (T.back() == ' ' || T.back() == '\t')) T.remove_suffix(1);
    return T;
}

}  // namespace

// The '+' is stripped because from_chars does not accept it. The whole trimmed text must be an
// integer, which is then clamped into 1 … n (just 1 when n < 1). Values too large to parse clamp
// to 1 if negative, otherwise to n. Example: " 7 " with n = 5 gives 5.
bool VerteilZeileLesen(std::string_view Text, int n, int &Zeile)
{
    Text = Getrimmt(Text);
    if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
    long long v = 0;
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    if (Text.empty() || R.ec == std::errc::invalid_argument || R.ptr != Text.data() + Text.size()) return false;
    if (R.ec == std::errc::result_out_of_range) v = (Text.front() == '-') ? 0 : n;
    Zeile = int(std::clamp<long long>(v, 1, std::max(n, 1)));
    return true;
}

bool VerteilungLesen(std::string_view VonZeile, std::string_view VonWert, std::string_view BisZeile,
                     std::string_view BisWert, int n, TVerteilung &V)
{
    // V changes only when all four fields parse.
    TVerteilung R;
    if (!VerteilZeileLesen(VonZeile, n, R.VonZeile) || !VerteilZeileLesen(BisZeile, n, R.BisZeile)) return false;
    if (!StrToFlt(VonWert, R.VonWert) || !StrToFlt(BisWert, R.BisWert)) return false;
    V = R;
    return true;
}

std::vector<std::pair<int, double>> VerteilungWerte(const TVerteilung &V)
{
    std::vector<std::pair<int, double>> R;
    int Von = V.VonZeile, Bis = V.BisZeile;
    double A = V.VonWert, B = V.BisWert;
    // Equal rows yield nothing, and the rows may come in either order. Example: rows 4 to 2 from
    // 20 to 10 give (2,10), (3,15), (4,20).
    if (Von == Bis) return R;
    if (Bis < Von) {
        std::swap(Von, Bis);
        std::swap(A, B);
    }
    R.reserve(size_t(Bis - Von + 1));
    // The step's fraction is taken last, so that both end rows get exactly the values entered.
    for (int r = Von; r <= Bis; ++r) R.emplace_back(r, A + (B - A) * double(r - Von) / double(Bis - Von));
    return R;
}

// All editing goes into W, so cancelling any dialog returns false with C unchanged. Gesetzt is
// cleared on the copy until every step is confirmed.
bool AntriebSteuerungBearbeiten(TAntriebSteuerung &C, int Antrieb, TAntriebDialoge &Dlg, TGstTexte *Texte)
{
    auto W = std::make_unique<TAntriebSteuerung>();
    AntriebSteuerungInit(*W);
    if (C.Gesetzt) {
        AntriebSteuerungCopy(*W, &C);
        W->Gesetzt = false;
    }
    // The texts travel with the copy, so that a comparison sees only what was edited.
    W->GSTText = C.GSTText;

    uint8_t Modus = W->Modus;
    bool Konst = W->KonstanteUebersetzung;
    if (!Dlg.Antriebssteuerung(Modus, Antrieb, Konst, *W)) return false;
    W->Modus = Modus;
    W->KonstanteUebersetzung = Konst;
    // The position count is forced into 1 … MaxStellungen before any grid uses it.
    const int n = std::clamp(int(W->Stellungen), 1, MaxStellungen);
    W->Stellungen = n;

    // Edits one table in a grid. The texts come from Texte when given, otherwise from the copy's
    // own texts, and are written back to the copy and to Texte.
    auto Grid = [&](TAntriebTabelle &T, int Nummer) {
        auto E = std::make_unique<TAntriebsgroessenEingabe>();
        AntriebsgroessenLaden(*E, T, W->blkdef, Texte ? *Texte : W->GSTText, n, Nummer, Antrieb);
        if (!Dlg.Antriebsgroessen(*E)) return false;
        TGstInts Block = W->blkdef;
        AntriebsgroessenZurueck(*E, T, Block, W->GSTText);
        // The second drive's grid shows the codes read-only.
        if (Nummer == 1) W->blkdef = Block;
        if (Texte) AntriebsgroessenZurueck(*E, T, Block, *Texte);
        return true;
    };

    // Mode 4 edits a polynomial from an interval and start values, computes the whole table from
    // them and clears the block codes. When switching from another mode, the interval comes from
    // the existing table. Every other mode becomes 3, the grid.
    if (W->Modus == 4) {
        if (C.Gesetzt && C.Modus != 4) W->Intervall = AntriebZeitschritt(C.Tabelle1, n, Antrieb);
        double dt = W->Intervall, s = W->Tabelle1.Lage[1], v = W->Tabelle1.Geschw[1], a = W->Tabelle1.Beschl[1];
        if (!Dlg.Antriebspolynom(dt, s, v, a, Antrieb)) return false;
        W->Intervall = dt;
        W->Tabelle1.Lage[1] = s;
        W->Tabelle1.Geschw[1] = v;
        W->Tabelle1.Beschl[1] = a;
        AntriebTabelleBerechnen(W->Tabelle1, n, Antrieb, W->Intervall);
        AntriebSteuerungBlkdefClear(*W);
    } else {
        W->Modus = 3;
        if (!Grid(W->Tabelle1, 1)) return false;
    }
    // Type 6 has a second table, taken from table 1 through a constant ratio and a start angle, or
    // else edited in its own grid.
    if (Antrieb == 6) {
        if (W->KonstanteUebersetzung) {
            double Start = W->Tabelle2.Lage[1], i = W->Uebersetzung;
            if (!Dlg.KonstanteUebersetzung(Start, i)) return false;
            W->Tabelle2.Lage[1] = Start;
            W->Uebersetzung = i;
            AntriebTabelleUebersetzen(W->Tabelle2, W->Tabelle1, n, W->Uebersetzung);
        } else if (!Grid(W->Tabelle2, 2)) {
            return false;
        }
    }
    W->Gesetzt = true;
    AntriebSteuerungCopy(C, W.get());
    C.GSTText = W->GSTText;
    return true;
}
