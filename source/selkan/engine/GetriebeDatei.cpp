/*
 * Reads and writes the linkage file as text lines. The order is: an identifier line; "Key: value"
 * header lines, ending at the first line with no key before a colon; the drive block; one block
 * per group; then the optional sections ":Kin", ":OptiDat" and ":GSTTextInfo", up to ":Ende". The
 * reader fills a separately allocated record and copies it into the document only on success.
 * GesetzBilden gives the reader and the writer the same drive-law view of the control tables and
 * drive records. The writer always writes the newest identifier and version.
 */
#include "selkan/engine/GetriebeDatei.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "shared/Tools1.h"
#include "selkan/engine/ZahlText.h"

namespace {

// The identifier's index + 1 is the file version, and MindestVersion[version − 1] is the lowest
// header version accepted with it.
constexpr const char *Kennungen[] = {"SELKAN34", "SELKAN40", "SELKAN41"};
constexpr const char *MindestVersion[] = {"3.04-02", "4.00-01", "4.01-01"};
constexpr const char *SchreibVersion = "4.01-01";

enum TKopfSchluessel {
    kVersion, kDatum, kZeit, kBearbeiter, kVermerk1, kVermerk2, kVermerk3, kVermerk4, kVermerk5,
    kStruktur, kStellungen, kSteuerung, kIntervall, kAktDGB, kAnzahl
};
constexpr const char *KopfNamen[kAnzahl] = {"Version",  "Datum",    "Zeit",     "Bearbeiter", "Vermerk1",
                                            "Vermerk2", "Vermerk3", "Vermerk4", "Vermerk5",   "Struktur",
                                            "Stellungen", "Steuerung", "Intervall", "AktDGB"};

// A per-position text begins with this mark in the file when it would otherwise read back as a
// section marker (":"), as the end of the section ("}") or as a marked text.
constexpr char TextMarke = '\\';

// substr clamps, so a line shorter than Kopf is compared whole and does not match.
bool BeginntMit(std::string_view Zeile, std::string_view Kopf)
{
    return Zeile.substr(0, Kopf.size()) == Kopf;
}

// Wert is written only for a value in Min … Max; otherwise it is left as it was and the call
// returns false.
bool Ganzzahl(std::string_view Text, int Min, int Max, int32_t &Wert)
{
    int32_t v = 0;
    if (!DateiTextZuInt(Text, v) || v < Min || v > Max) return false;
    Wert = v;
    return true;
}

// The law over D's drive control and dimensions: one the reader fills for a document, one the
// writer only reads for a const document.
template <class Dokument>
auto GesetzBilden(Dokument &D, int Gesetz)
{
    TAntriebsgesetzT<std::is_const_v<Dokument>> G;
    G.Antrieb = D.Struktur.Antrieb;
    G.Stellungen = D.Steuerung.Stellungen;
    // Only the bits of Gesetz under GesetzMaske are kept, then the PunktH and constant-ratio flags
    // are added from the document.
    G.Flags = uint16_t(Gesetz & GesetzMaske);
    if (D.Struktur.PunktH) G.Flags |= GesetzPunktH;
    if (D.Steuerung.KonstanteUebersetzung) G.Flags |= GesetzKonstanteUebersetzung;
    G.s1 = &D.Steuerung.Tabelle1.Lage;
    G.v1 = &D.Steuerung.Tabelle1.Geschw;
    G.a1 = &D.Steuerung.Tabelle1.Beschl;
    G.s2 = &D.Steuerung.Tabelle2.Lage;
    G.v2 = &D.Steuerung.Tabelle2.Geschw;
    G.a2 = &D.Steuerung.Tabelle2.Beschl;
    G.Antrieb1 = &D.Abmessungen.Antrieb[1];
    G.Antrieb2 = &D.Abmessungen.Antrieb[2];
    G.Uebersetzung = &D.Steuerung.Uebersetzung;
    G.blkdef = &D.Steuerung.blkdef;
    return G;
}

// The writer stores tables (law 2) or, for a rotary or linear drive of types 1 … 4, the polynomial.
bool SchreibtPolynom(const TGetriebeDaten &D)
{
    return D.Steuerung.Modus == 4 && D.Struktur.Antrieb >= 1 && D.Struktur.Antrieb <= 4;
}

bool DokumentLesen(TGetriebeDaten &D, TTextLeser &F)
{
    const int Version = DateiKennungLesen(F);
    if (Version == 0) return false;

    TDateiKopf Kopf;
    Kopf.Info = &D.DateiInfo;
    if (!DateiKopfLesen(Kopf, F)) return false;
    // Versions are compared as strings; for example, "4.00-01" < "4.01-01" holds character by
    // character.
    if (Kopf.Version < MindestVersion[Version - 1]) return false;

    GetrStrukturFromString(D.Struktur, Kopf.Struktur);
    const int Antrieb = D.Struktur.Antrieb;
    if (!D.Struktur.Gueltig) return false;
    // Only drives 1, 2, 5 and 6 are read, and AktDGB may not exceed the group count.
    if (Antrieb != 1 && Antrieb != 2 && Antrieb != 5 && Antrieb != 6) return false;
    if (Kopf.AktDGB > D.Struktur.DGBAnzahl) return false;
    D.Struktur.AktDGB = Kopf.AktDGB;

    TAntriebSteuerung &C = D.Steuerung;
    C.Stellungen = Kopf.Stellungen;
    C.Intervall = 1.0;
    // The constant ratio defaults to true and is taken from the header only for drive 6.
    C.KonstanteUebersetzung = true;
    // The header's Steuerung character '0', '1' or '2' gives mode 1, 2 or 3. A polynomial header
    // then gives mode 4, and only for drives 1 … 4.
    C.Modus = uint8_t(Kopf.Steuerung - '0' + 1);
    if (Antrieb == 6) C.KonstanteUebersetzung = Kopf.KonstanteUebersetzung;
    if (Kopf.Polynom) {
        if (Antrieb < 1 || Antrieb > 4) return false;
        C.Modus = 4;
        C.Intervall = Kopf.Intervall;
    }

    const TAntriebsgesetz G = GesetzBilden(D, AntriebSteuerungGesetz(C));
    if (!AntriebBlockLesen(F, G)) return false;
    AntriebsgesetzFuellen(G, C.Tabelle1, C.Intervall);
    if (Antrieb == 6) AntriebsgesetzZweitenFuellen(G, C.Tabelle1, C.Tabelle2);
    // Modes 1 and 2 are stored as 3 once the tables are filled, so a read document holds mode 3 or
    // 4.
    if (C.Modus == 1 || C.Modus == 2) C.Modus = 3;
    C.Gesetzt = true;

    for (int i = 1; i <= D.Struktur.DGBAnzahl; ++i)
        if (!DGBBlockLesen(F, &D.Abmessungen.DGB[i], i)) return false;
    D.Abmessungen.Gueltig = true;
    VarRegAufbauen(D.Aufgabe.Register, D.Struktur, C);

    std::string Zeile;
    // The optional sections are dispatched by prefix and other lines are skipped. The end of the
    // file without ":Ende" still counts as success, and the result of GSTTextInfoLesen is not
    // checked.
    while (F.ReadLine(Zeile)) {
        if (BeginntMit(Zeile, ":Ende")) break;
        if (BeginntMit(Zeile, ":Kin")) {
            if (!KinLesen(D.Kraefte, D.Struktur.DGBAnzahl, C.Stellungen, F)) return false;
        } else if (BeginntMit(Zeile, ":OptiDat")) {
            if (!OptiDatLesen(D.Aufgabe, F, C.Stellungen)) return false;
        } else if (BeginntMit(Zeile, ":GSTTextInfo")) {
            GSTTextInfoLesen(C, F);
        }
    }
    D.DatenGueltig = true;
    return true;
}

} // namespace

// Returns 1 … 3 for the known identifiers, and 0 for an empty file or any other first line.
int DateiKennungLesen(TTextLeser &F)
{
    std::string Zeile;
    if (!F.ReadLine(Zeile)) return 0;
    for (int i = 0; i < 3; ++i)
        if (Zeile == Kennungen[i]) return i + 1;
    return 0;
}

bool DateiKennungSchreiben(TTextSchreiber &F)
{
    return F.WriteLine(Kennungen[2]);
}

// Ends at the first line with no colon or with a colon in front; that line is consumed. The end of
// the file before that line fails. Unknown keys are skipped, a repeated known key fails, and one
// blank after the colon is removed. Both Version and Struktur must appear.
bool DateiKopfLesen(TDateiKopf &Kopf, TTextLeser &F)
{
    bool Gelesen[kAnzahl] = {};
    std::string Zeile;
    for (;;) {
        if (!F.ReadLine(Zeile)) return false;
        const std::size_t Doppelpunkt = Zeile.find(':');
        if (Doppelpunkt == std::string::npos || Doppelpunkt == 0) break;
        const std::string_view Schluessel = std::string_view(Zeile).substr(0, Doppelpunkt);
        int k = 0;
        while (k < kAnzahl && Schluessel != KopfNamen[k]) ++k;
        if (k == kAnzahl) continue;
        if (Gelesen[k]) return false;
        Gelesen[k] = true;
        std::string_view Wert = std::string_view(Zeile).substr(Doppelpunkt + 1);
        if (!Wert.empty() && Wert[0] == ' ') Wert.remove_prefix(1);
        switch (k) {
        case kVersion: Kopf.Version = Utf8Left(Wert, 7); break;
        case kDatum: Kopf.Datum = Utf8Left(Wert, 10); break;
        case kZeit: Kopf.Zeit = Utf8Left(Wert, 8); break;
        case kBearbeiter:
            if (Kopf.Info) Kopf.Info->Bearbeiter = Utf8Left(Wert, MaxDateiInfoLaenge);
            break;
        case kVermerk1: case kVermerk2: case kVermerk3: case kVermerk4: case kVermerk5:
            if (Kopf.Info) Kopf.Info->Vermerk[k - kVermerk1 + 1] = Utf8Left(Wert, MaxDateiInfoLaenge);
            break;
        case kStruktur: Kopf.Struktur = Utf8Left(Wert, 64); break;
        case kStellungen:
            if (!Ganzzahl(Wert, 1, MaxStellungen, Kopf.Stellungen)) return false;
            break;
        case kSteuerung: {
            int32_t s = 0;
            if (!Ganzzahl(Wert, 0, 6, s)) return false;
            // Steuerung 0 … 2 is kept as is, 3 is '2' with the polynomial, and 4 … 6 are 0 … 2
            // with a constant ratio, so 6 gives '2' with a constant ratio.
            if (s <= 2) {
                Kopf.Steuerung = char('0' + s);
            } else if (s == 3) {
                Kopf.Steuerung = '2';
                Kopf.Polynom = true;
            } else {
                Kopf.Steuerung = char('0' + s - 4);
                Kopf.KonstanteUebersetzung = true;
            }
            break;
        }
        case kIntervall: {
            double v = 0;
            if (!DateiTextZuDouble(Wert, v)) return false;
            Kopf.Intervall = std::fabs(v);
            break;
        }
        case kAktDGB:
            if (!Ganzzahl(Wert, 1, MaxDGB, Kopf.AktDGB)) return false;
            break;
        default: break;
        }
    }
    return Gelesen[kVersion] && Gelesen[kStruktur];
}

bool DateiKopfSchreiben(const TGetriebeDaten &D, TTextSchreiber &F)
{
    auto Zeile = [&](int k, std::string_view Wert) {
        return F.WriteLine(std::string(KopfNamen[k]) + ": " + std::string(Wert));
    };
    // Bearbeiter and empty notes are skipped, and Stellungen and AktDGB are written only above 1.
    // The closing ":GetrDat" starts with a colon, which ends the reader's header loop.
    if (!Zeile(kVersion, SchreibVersion) || !Zeile(kDatum, DateText()) || !Zeile(kZeit, TimeText())) return false;
    if (!D.DateiInfo.Bearbeiter.empty() && !Zeile(kBearbeiter, Utf8Left(D.DateiInfo.Bearbeiter, MaxDateiInfoLaenge)))
        return false;
    for (int i = 1; i <= 5; ++i)
        if (!D.DateiInfo.Vermerk[i].empty() &&
            !Zeile(kVermerk1 + i - 1, Utf8Left(D.DateiInfo.Vermerk[i], MaxDateiInfoLaenge)))
            return false;
    if (!Zeile(kStruktur, GetrStrukturToString(D.Struktur))) return false;
    if (D.Steuerung.Stellungen > 1 && !Zeile(kStellungen, std::to_string(D.Steuerung.Stellungen))) return false;
    const bool Polynom = SchreibtPolynom(D);
    int Steuerung = Polynom ? 3 : 2;
    // The inverse of the reader's decoding: 2 or 3, plus 4 for drive 6 with a constant ratio. 7
    // cannot occur, because the polynomial is only written for drives 1 … 4.
    if (D.Struktur.Antrieb == 6 && D.Steuerung.KonstanteUebersetzung) Steuerung += 4;
    if (!Zeile(kSteuerung, std::to_string(Steuerung))) return false;
    if (Polynom && !Zeile(kIntervall, DateiDoubleText(std::fabs(D.Steuerung.Intervall)))) return false;
    if (D.Struktur.AktDGB > 1 && !Zeile(kAktDGB, std::to_string(D.Struktur.AktDGB))) return false;
    return F.WriteLine(":GetrDat");
}

// Texts are numbered from 1. Lines above MaxGSTText are still consumed but dropped, and one
// leading TextMarke is removed. The section ends at "}", at a ":" line, which is pushed back, or
// at the end of the file.
bool GSTTextInfoLesen(TAntriebSteuerung &C, TTextLeser &F)
{
    std::string Zeile;
    if (!F.ReadLine(Zeile)) return false;
    if (Zeile != "{") {
        // Not a text section: the line is read again as whatever it is.
        F.UnreadLine();
        return false;
    }
    int k = 0;
    while (F.ReadLine(Zeile)) {
        if (Zeile == "}") return true;
        if (!Zeile.empty() && Zeile[0] == ':') {
            // A section marker ends the texts and is dispatched as the next section.
            F.UnreadLine();
            return true;
        }
        ++k;
        if (k > MaxGSTText) continue;  // only 250 slots
        std::string_view Text = Zeile;
        if (!Text.empty() && Text[0] == TextMarke) Text.remove_prefix(1);
        C.GSTText[k] = Utf8Left(Text, MaxGSTTextLaenge);
    }
    return true;
}

bool GSTTextInfoSchreiben(const TAntriebSteuerung &C, TTextSchreiber &F)
{
    if (!F.WriteLine(":GSTTextInfo") || !F.WriteLine("{")) return false;
    // One text per position: the count is clamped to 1 … MaxStellungen.
    const int n = std::min<int>(std::max(C.Stellungen, 1), MaxStellungen);
    for (int k = 1; k <= n; ++k) {
        std::string Text = Utf8Left(C.GSTText[k], MaxGSTTextLaenge);
        // A text is one line.
        for (char &c : Text)
            if (c == '\r' || c == '\n') c = ' ';
        // Marks a text that the reader would otherwise misread. For example, ":x" is written as
        // "\:x" and read back as ":x" once the reader strips one mark.
        if (!Text.empty() && (Text[0] == ':' || Text[0] == TextMarke || Text == "}")) Text.insert(0, 1, TextMarke);
        if (!F.WriteLine(Text)) return false;
    }
    return F.WriteLine("}");
}

// A failed allocation returns false. With Clear, the record starts from the program defaults;
// without it, the record starts from D's content, so sections missing from the file keep D's
// values. D itself is cleared only after a successful read.
bool GetriebeDatenLesen(TGetriebeDaten &D, TTextLeser &F, bool Clear, const TGrafikOptionen *Programm)
{
    // Read into a scratch record, so that a failure leaves D as it was.
    std::unique_ptr<TGetriebeDaten> Neu(new (std::nothrow) TGetriebeDaten());
    if (!Neu) return false;
    OptAufgabeInit(Neu->Aufgabe);
    if (Clear)
        GetriebeDatenClear(*Neu, Programm);
    else
        GetriebeDatenInhaltCopy(*Neu, D);
    if (!DokumentLesen(*Neu, F)) return false;
    if (Clear) GetriebeDatenClear(D, Programm);
    GetriebeDatenInhaltCopy(D, *Neu);
    return true;
}

bool GetriebeDatenSchreiben(const TGetriebeDaten &D, TTextSchreiber &F)
{
    if (!DateiKennungSchreiben(F) || !DateiKopfSchreiben(D, F)) return false;
    // Law 3 is the polynomial and law 2 the tables, matching the Steuerung value written in the
    // header.
    const int Gesetz = SchreibtPolynom(D) ? 3 : 2;
    if (!AntriebBlockSchreiben(F, GesetzBilden(D, Gesetz))) return false;
    for (int i = 1; i <= D.Struktur.DGBAnzahl && i <= MaxDGB; ++i)
        if (!DGBBlockSchreiben(F, &D.Abmessungen.DGB[i], i)) return false;
    if (!KinSchreiben(D.Kraefte, F)) return false;
    // A task with fewer than 2 variables would be refused by the reader: it is written as no task.
    if (D.Aufgabe.Definiert && D.Aufgabe.Anzahl >= 2 && !OptiDatSchreiben(D.Aufgabe, F, D.Steuerung.Stellungen)) return false;
    if (!GSTTextInfoSchreiben(D.Steuerung, F)) return false;
    return F.WriteLine(":Ende");
}

// All lines are loaded within GetriebeDateiGrenzen first, and the reader then works on them in
// memory.
bool GetriebeDatenLaden(TGetriebeDaten &D, const std::string &Pfad, bool Clear, const TGrafikOptionen *Programm)
{
    std::vector<std::string> Zeilen;
    if (!ReadTextLines(Pfad, Zeilen, GetriebeDateiGrenzen)) return false;
    TTextLeser F(std::move(Zeilen));
    return GetriebeDatenLesen(D, F, Clear, Programm);
}

// All lines are built in memory, and the file is saved only when every one of them was written.
bool GetriebeDatenSpeichern(const TGetriebeDaten &D, const std::string &Pfad)
{
    TTextSchreiber F;
    if (!GetriebeDatenSchreiben(D, F)) return false;
    return SaveTextLines(Pfad, F.Zeilen());
}
