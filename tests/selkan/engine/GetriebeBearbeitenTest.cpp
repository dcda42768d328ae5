/*
 * Checks GetriebeDatenBearbeiten, which leads a document through the structure, drive control and
 * dimension dialogs. It returns Ok only when something was actually committed. TSkript implements
 * TGetriebeDialoge with scripted answers. It takes the structure answers from a queue, optionally
 * changes the position count or r2, cancels on request, and records which group dialogs were shown
 * and which messages were sent. The last argument of GetriebeDatenBearbeiten picks what is edited:
 * 0 runs every step on a new document, 1 starts at the structure, 2 edits the drive control and 3
 * lets AbmessungenAendern choose the parts. The tests check Ok, Geaendert and the messages.
 */
#include "selkan/engine/GetriebeBearbeiten.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// Scripted answers for every dialog of the sequences. The structure values are consumed in order;
// drive and dimension dialogs confirm what they are shown unless told otherwise.
struct TSkript : TGetriebeDialoge {
    // Answers for every structure dialog, taken in the order the dialogs are called.
    std::deque<int> Struktur;
    int Stellungen = 0;  // 0 keeps the count
    bool AntriebAbbruch = false, AbmAbbruch = false;
    double L2 = 0;  // non-zero: typed into the drive dialog
    uint16_t Teile = 1;
    std::vector<std::string> Infos, Fehlers;
    std::vector<int> Dgb;  // groups whose dialog was shown
    std::string GitterText;

    bool Nimm(int &V)
    {
        // An empty queue answers like Cancel.
        if (Struktur.empty()) return false;
        const int W = Struktur.front();
        Struktur.pop_front();
        // A negative answer cancels, zero confirms the shown value and a positive one replaces it.
        // For example, 0 keeps the drive type and 2 sets it to 2.
        if (W < 0) return false;
        if (W > 0) V = W;
        return true;
    }
    bool Antriebsmoeglichkeiten(int &A) override { return Nimm(A); }
    bool ErsterDGB(int &T, int) override { return Nimm(T); }
    bool WeitereDGB(int &N) override { return Nimm(N); }
    bool WeitererDGB(int &T, int, int) override { return Nimm(T); }
    bool Kopplungswahl(int &P, TKopplungArt, int, const TBelegtePunkte &, int) override { return Nimm(P); }
    bool StrukturKorrekt() override { return true; }

    // Only the position count can be changed; the rest of the record is confirmed as shown unless
    // AntriebAbbruch cancels.
    bool Antriebssteuerung(uint8_t &, int, bool &, TAntriebSteuerung &C) override
    {
        if (Stellungen) C.Stellungen = Stellungen;
        return !AntriebAbbruch;
    }
    bool Antriebspolynom(double &, double &, double &, double &, int) override { return true; }
    bool KonstanteUebersetzung(double &, double &) override { return true; }
    bool Antriebsgroessen(TAntriebsgroessenEingabe &E) override
    {
        if (!GitterText.empty()) E.Text[1] = GitterText;
        // Rows are 1-based and get positions 0, 10, 20, and so on, for E.Anzahl rows.
        for (int k = 1; k <= E.Anzahl; ++k) E.Lage[k] = 10.0 * (k - 1);
        return true;
    }
    bool AbmessungenAntrieb(TAntriebAbm &R, int, int) override
    {
        // Leaving L2 at zero lets the dialog keep the r2 it was given.
        if (L2 != 0) R.r2 = L2;
        return !AbmAbbruch;
    }
    bool AbmessungenDGB(TDGBAbm &, int, int, int Nummer) override
    {
        // The group number is recorded even when the dialog is then cancelled.
        Dgb.push_back(Nummer);
        return !AbmAbbruch;
    }
    bool AbmessungenAendern(uint16_t &T, int) override
    {
        T = Teile;
        return true;
    }
    void Fehler(const std::string &T) override { Fehlers.push_back(T); }
    void Information(const std::string &T) override { Infos.push_back(T); }
};

std::unique_ptr<TGetriebeDaten> Dokument()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    return D;
}

// A new six-link linkage, accepted.
std::unique_ptr<TGetriebeDaten> Sechsglieder()
{
    auto D = Dokument();
    TSkript S;
    S.Struktur = {1, 1, 2, 1, 3};
    S.Stellungen = 4;
    S.L2 = 30;
    bool Ok = false;
    GetriebeDatenBearbeiten(*D, S, Ok, 0);
    EXPECT_TRUE(Ok);
    // Cleared so that the later tests see only the changes made by their own edit.
    D->Geaendert = false;
    return D;
}

TEST(GetriebeBearbeitenTest, NewDocumentNeedsAllSteps)
{
    auto D = Sechsglieder();
    EXPECT_TRUE(D->DatenGueltig);
    EXPECT_EQ(GetrStrukturToString(D->Struktur), "RR_RRR_RRR_1*$");
    EXPECT_EQ(D->Steuerung.Stellungen, 4);
    EXPECT_TRUE(D->Steuerung.Gesetzt);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].r2, 30);
    EXPECT_TRUE(D->Abmessungen.Gueltig);

    // A Cancel in the dimensions discards the new document.
    auto E = Dokument();
    TSkript S;
    S.Struktur = {1, 1, 1};
    S.AbmAbbruch = true;
    bool Ok = true;
    // The new document is discarded: neither it nor its structure is valid afterwards.
    GetriebeDatenBearbeiten(*E, S, Ok, 0);
    EXPECT_FALSE(Ok);
    EXPECT_FALSE(E->DatenGueltig);
    EXPECT_FALSE(E->Struktur.Gueltig);
}

TEST(GetriebeBearbeitenTest, UnchangedStructureCommitsNothing)
{
    auto D = Sechsglieder();
    TSkript S;
    // Every structure dialog confirms its value. The sequence reports KeineStrukturAenderungText
    // once and stops before any dimension dialog.
    S.Struktur = {0, 0, 0, 0, 0};
    bool Ok = true;
    GetriebeDatenBearbeiten(*D, S, Ok, 1);
    EXPECT_FALSE(Ok);
    EXPECT_FALSE(D->Geaendert);
    ASSERT_EQ(S.Infos.size(), 1u);
    EXPECT_EQ(S.Infos[0], KeineStrukturAenderungText);
    EXPECT_TRUE(S.Dgb.empty()) << "no dimensions asked";
}

TEST(GetriebeBearbeitenTest, StructureChangeSurvivesLaterCancel)
{
    auto D = Sechsglieder();
    TSkript S;
    S.Struktur = {0, 2, 2, 1, 3};  // group 1 becomes RRP
    // The structure is committed before the drive control dialog is cancelled, so Ok is still
    // true.
    S.AntriebAbbruch = true;
    bool Ok = false;
    GetriebeDatenBearbeiten(*D, S, Ok, 1);
    EXPECT_TRUE(Ok);
    EXPECT_TRUE(D->Geaendert);
    EXPECT_EQ(GetrStrukturToString(D->Struktur), "RR_RRP_RRR_1*$");
}

TEST(GetriebeBearbeitenTest, FewerGroupsClearTheirDimensions)
{
    auto D = Sechsglieder();
    D->Abmessungen.DGB[2].r3 = 77;
    TSkript S;
    // Keep the drive, keep group 1, then answer 1 to the group-count dialog, which leaves one
    // group.
    S.Struktur = {0, 0, 1};
    bool Ok = false;
    GetriebeDatenBearbeiten(*D, S, Ok, 1);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(D->Struktur.DGBAnzahl, 1);
    // The dimensions of the dropped group 2 are cleared, so the 77 set above becomes 0.
    EXPECT_EQ(D->Abmessungen.DGB[2].r3, 0);
    // Only group 1's dimension dialog is shown for the remaining group.
    EXPECT_EQ(S.Dgb, std::vector<int>{1});
}

TEST(GetriebeBearbeitenTest, DimensionChoiceAndOneElement)
{
    auto D = Sechsglieder();
    TSkript S;
    S.Teile = 0b101;  // drive and group 2
    S.L2 = 30;        // the same value: nothing differs
    bool Ok = true;
    // The group 2 dialog is shown, but nothing differs from before, so Ok is false.
    GetriebeDatenBearbeiten(*D, S, Ok, 3);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(S.Dgb, std::vector<int>{2});
    S.L2 = 35;
    // With r2 now 35 the drive record differs and the edit is committed.
    GetriebeDatenBearbeiten(*D, S, Ok, 100);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].r2, 35);
    S.Teile = 0;
    GetriebeDatenBearbeiten(*D, S, Ok, 3);
    EXPECT_FALSE(Ok) << "an empty choice is no edit";
}

TEST(GetriebeBearbeitenTest, UnchangedDimensionsKeepTextsAndLeaveDocumentUnmodified)
{
    auto D = Sechsglieder();
    D->Steuerung.GSTText[1] = "Start";
    D->Steuerung.GSTText[3] = "Umkehr";
    TSkript S;
    bool Ok = true;
    // Every dialog confirms what it shows, so nothing is committed and Geaendert stays false.
    GetriebeDatenBearbeiten(*D, S, Ok, 101);
    EXPECT_FALSE(Ok);
    EXPECT_FALSE(D->Geaendert);
    // The drive control confirmed unchanged, texts included.
    GetriebeDatenBearbeiten(*D, S, Ok, 2);
    EXPECT_FALSE(Ok);
    EXPECT_FALSE(D->Geaendert);
    // The position texts survive a drive-control edit that changes nothing.
    EXPECT_EQ(D->Steuerung.GSTText[3], "Umkehr");
}

TEST(GetriebeBearbeitenTest, TextOfTheValueGridReachesTheDocument)
{
    auto D = Sechsglieder();
    TSkript S;
    S.GitterText = "Totlage";
    bool Ok = false;
    // The text typed into the first grid row must end up in GSTText[1].
    GetriebeDatenBearbeiten(*D, S, Ok, 2);
    EXPECT_TRUE(Ok);
    EXPECT_TRUE(D->Geaendert);
    EXPECT_EQ(D->Steuerung.GSTText[1], "Totlage");
}

TEST(GetriebeBearbeitenTest, UnsupportedTypesGiveTheErrorText)
{
    TGetriebeStruktur St;
    GetrStrukturInit(St);
    // Drive type 3 and group type 7 have no dimension dialog here; both functions refuse them and
    // each reports one error.
    St.Antrieb = 3;
    St.DGBAnzahl = 1;
    St.DGBTyp[1] = 7;
    TAbmessungen A;
    AbmessungenInit(A);
    TSkript S;
    EXPECT_FALSE(AbmessungenAntriebBearbeiten(A, St, S));
    EXPECT_FALSE(AbmessungenDGBBearbeiten(A, St, 1, S));
    ASSERT_EQ(S.Fehlers.size(), 2u);
    EXPECT_EQ(S.Fehlers[0], StrukturNichtBearbeitbarText);
}

TEST(GetriebeBearbeitenTest, TwoCranksShareOneDialogRecord)
{
    struct TZwei : TSkript {
        // The second crank of drive 6 is edited through one TAntriebAbm. Its r2 is shown as rh and
        // its xA0 comes back as xH0, as the assertions below show.
        bool AbmessungenAntrieb(TAntriebAbm &R, int Mode, int Kind) override
        {
            EXPECT_EQ(Kind, 6);
            EXPECT_EQ(Mode, 0);
            EXPECT_EQ(R.rh, 40) << "second crank's length in rh";
            R.xH0 = 100;
            R.rh = 45;
            R.x2H = 9;
            return true;
        }
    } S;
    TGetriebeStruktur St;
    GetrStrukturFromString(St, "ZRRZRRR$");
    TAbmessungen A;
    AbmessungenInit(A);
    A.Antrieb[2].r2 = 40;
    A.Antrieb[2].x2H = 3;
    ASSERT_TRUE(AbmessungenAntriebBearbeiten(A, St, S));
    EXPECT_EQ(A.Antrieb[2].xA0, 100);
    EXPECT_EQ(A.Antrieb[2].r2, 45);
    // x2H is written back as 0 for both drives because this structure has no point H, whatever the
    // dialog returned.
    EXPECT_EQ(A.Antrieb[2].x2H, 0);
    EXPECT_EQ(A.Antrieb[1].x2H, 0) << "no point H";
}

TEST(GetriebeBearbeitenTest, FewerPositionsWithTaskAdviseAndSetCatalogue)
{
    auto D = Sechsglieder();
    // A defined task with a catalogue of four positions. Raising the count to 7 must resize the
    // catalogue and report StellungenGeaendertText once.
    D->Aufgabe.Definiert = true;
    D->Aufgabe.Katalog.Anzahl = 4;
    TSkript S;
    S.Stellungen = 7;
    bool Ok = false;
    GetriebeDatenBearbeiten(*D, S, Ok, 2);
    EXPECT_TRUE(Ok);
    ASSERT_EQ(S.Infos.size(), 1u);
    EXPECT_EQ(S.Infos[0], StellungenGeaendertText);
    EXPECT_EQ(ForderungskatalogAnzahl(D->Aufgabe.Katalog), 7);
}

}  // namespace
