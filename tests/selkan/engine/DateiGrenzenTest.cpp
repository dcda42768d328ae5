/*
 * Tests the size bounds of the document loader and the pole import. The largest design is saved
 * and loaded twice: once as written, and once padded with filler lines to exactly
 * GetriebeDateiGrenzen.MaxBytes. Each load checks that maximum counts and values at the last
 * indexes survive. A hand-written pole file goes through the same two passes against
 * PolDateiGrenzen.MaxBytes. Huge files from HugeFileSizes must be refused by every reader with
 * little allocation and no change to the loaded document.
 */
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GroessterEntwurf.h"
#include "selkan/engine/PolDatei.h"
#include "selkan/engine/PolTabelle.h"
#include "shared/SafeFile.h"
#include "support/AllocationCounter.h"
#include "support/HugeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lines that the reader skips, before the last line, until the file is Groesse bytes long.
void AuffuellenBis(const std::string &Pfad, const std::string &Letzte, char Fueller, size_t Groesse)
{
    std::string Bytes;
    ASSERT_TRUE(ReadFileBytes(Pfad, Bytes));
    // The file must end with Letzte, because the padding is put in front of that closing line.
    ASSERT_EQ(Bytes.substr(Bytes.size() - Letzte.size()), Letzte);
    Bytes.resize(Bytes.size() - Letzte.size());
    const std::string Zeile = std::string(60000, Fueller) + "\r\n";
    size_t Rest = Groesse - Bytes.size() - Letzte.size();
    // Each full line is 60002 bytes. The loop stops while Rest is still at least 2, so the closing
    // filler line always has room for its CRLF. Example: Rest 60005 takes one full line, leaving
    // 3, which becomes one filler byte plus CRLF. The caller must leave at least 2 bytes to fill.
    for (; Rest > Zeile.size() + 1; Rest -= Zeile.size()) Bytes += Zeile;
    Bytes += std::string(Rest - 2, Fueller) + "\r\n" + Letzte;
    ASSERT_EQ(Bytes.size(), Groesse);
    std::ofstream(Pfad, std::ios::binary | std::ios::trunc) << Bytes;
}

// The pole file of the largest document with every pole defined, written by hand.
std::string GroesstePolDatei()
{
    const int Glieder = 15;
    // The header is "1", the member count and the position count. For each position there is a
    // marker line and one line for every pair i<j, which is 105 pairs for 15 members. A "0:0" line
    // closes each position.
    std::string Text = "1\r\n" + std::to_string(Glieder) + "\r\n" + std::to_string(MaxStellungen) + "\r\n";
    for (int k = 1; k <= MaxStellungen; ++k) {
        Text += "# Es folgt GST " + std::to_string(k) + "\r\n";
        for (int i = 1; i < Glieder; ++i)
            for (int j = i + 1; j <= Glieder; ++j)
                Text += std::to_string(i) + ":" + std::to_string(j) + " -1234567.123456;-1234567.123456 0\r\n";
        Text += "0:0 0.0;0.0 0\r\n";
    }
    return Text;
}

} // namespace

// The largest document loads whole, also with skipped lines up to its bound; so do its poles.
TEST(DateiGrenzen, LargestFilesLoadUpToTheirBounds)
{
    TTempDir Ordner;
    auto Gross = GroessterEntwurf();
    ASSERT_TRUE(Gross);
    const std::string Pfad = Ordner / "gross.skn";
    ASSERT_TRUE(GetriebeDatenSpeichern(*Gross, Pfad));
    for (bool Aufgefuellt : {false, true}) {
        SCOPED_TRACE(Aufgefuellt ? "filled up to the bound" : "as written");
        // The padding rewrites the same file, so the first pass reads it as written.
        if (Aufgefuellt) AuffuellenBis(Pfad, ":Ende\r\n", 'x', GetriebeDateiGrenzen.MaxBytes);
        auto D = GetriebeDatenNew();
        GetriebeDatenClear(*D);
        ASSERT_TRUE(GetriebeDatenLaden(*D, Pfad, true));
        EXPECT_EQ(D->Struktur.DGBAnzahl, MaxDGB);
        EXPECT_EQ(D->Steuerung.Stellungen, MaxStellungen);
        // Values at the highest indexes show that the end of the file was not cut off.
        EXPECT_EQ(D->Steuerung.Tabelle2.Beschl[MaxStellungen], -1.23456789012345e-300);
        EXPECT_EQ(D->Steuerung.GSTText[MaxStellungen], std::string(MaxGSTTextLaenge, 'W'));
        EXPECT_EQ(D->Kraefte.Punkte, 2 * MaxDGB);
        EXPECT_EQ(D->Kraefte.Angriff[MaxDGB][KraftS].Richtung[MaxStellungen], -1.23456789012345e-300);
        EXPECT_EQ(D->Aufgabe.Anzahl, MaxOptVariablen);
        EXPECT_EQ(D->Aufgabe.Variablen[MaxOptVariablen].Id, Gross->Aufgabe.Variablen[MaxOptVariablen].Id);
        EXPECT_EQ(D->Aufgabe.Katalog.Anzahl, MaxStellungen);
        EXPECT_EQ(D->Aufgabe.Katalog.MueMinSoll, 89.1234567890123);
    }

    const std::string Pole = Ordner / "gross.pol";
    std::ofstream(Pole, std::ios::binary) << GroesstePolDatei();
    for (bool Aufgefuellt : {false, true}) {
        SCOPED_TRACE(Aufgefuellt ? "filled up to the bound" : "as written");
        if (Aufgefuellt) AuffuellenBis(Pole, "0:0 0.0;0.0 0\r\n", '#', PolDateiGrenzen.MaxBytes);
        auto D = GroessterEntwurf();
        ASSERT_EQ(PolDateiLesen(D.get(), Pole), PolImpOk);
        // Pair 14:15 at the last position is the last pole written, so finding it defined shows
        // the whole file was parsed.
        const TPolEintrag *P = PolTabelleEintrag(D->Pole, MaxStellungen, 14, 15);
        ASSERT_TRUE(P);
        EXPECT_TRUE(P->Definiert);
        EXPECT_EQ(P->y, -1234567.123456);
    }
}

// A huge file of zeros is refused at once by the document loader (which also reads the optimisation
// result back) and by the pole import, with the result of a file that does not load.
TEST(DateiGrenzen, HugeFilesAreRefusedWithoutBeingRead)
{
    TTempDir Ordner;
    const std::string Pfad = Ordner / "riesig.skn";
    auto D = GroessterEntwurf();
    ASSERT_TRUE(D);
    const std::vector<std::pair<std::string, std::function<bool()>>> Leser = {
        {"document, cleared", [&] { return !GetriebeDatenLaden(*D, Pfad, true); }},
        {"optimisation result", [&] { return !GetriebeDatenLaden(*D, Pfad, false); }},
        {"poles", [&] { return PolDateiLesen(D.get(), Pfad) == PolImpErsteZeile; }},
    };
    // The allocation measured around each call must stay below HugeFileAllowance, which shows each
    // reader refuses the file without taking its contents into memory; the pole import reports
    // PolImpErsteZeile.
    for (const off_t Groesse : HugeFileSizes) {
        ASSERT_TRUE(MakeHugeFile(Pfad, Groesse));
        for (const auto &[Name, Abgelehnt] : Leser) {
            SCOPED_TRACE(Name + " " + std::to_string(Groesse));
            const uint64_t Vorher = AllocatedBytes();
            EXPECT_TRUE(Abgelehnt());
            EXPECT_LT(AllocatedBytes() - Vorher, HugeFileAllowance);
        }
    }
    // Nothing of the document changed.
    EXPECT_EQ(D->Aufgabe.Anzahl, MaxOptVariablen);
    // The largest values loaded at the start are still there, so the refused loads did not clear
    // or overwrite D.
    EXPECT_EQ(D->Steuerung.GSTText[1], std::string(MaxGSTTextLaenge, 'W'));
}
