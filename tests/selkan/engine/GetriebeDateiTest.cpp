/*
 * Checks how linkage files are read and written. GetriebeDatenLaden and GetriebeDatenSpeichern
 * work on files on disk. GetriebeDatenLesen and GetriebeDatenSchreiben work on line lists through
 * TTextLeser and TTextSchreiber. The golden .skn files must load and save back byte for byte,
 * leaving out the date and time lines. Hand-made files cover header keys, older drive laws that
 * are turned into tables, sections in any order and position texts. Further tests check that a
 * failed read leaves the record as it was, that mangled input never crashes and that a failed save
 * leaves the old file intact.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "selkan/engine/GetriebeDatei.h"
#include "shared/SafeFile.h"
#include "shared/TextCodec.h"
#include "support/Zeilen.h"

namespace fs = std::filesystem;

namespace {

// Folder of the golden .skn files under the test data root.
const std::string Daten = std::string(BVK_TEST_DATA) + "/skn/";

const char *const Goldene[] = {"kurbel_tabellen.skn",        "kurbel_polynom.skn",     "gleitstein_tabellen.skn",
                               "gleitstein_polynom.skn",     "kolben_tabellen.skn",    "zweikurbel_uebersetzung.skn",
                               "zweikurbel_tabellen.skn"};

std::unique_ptr<TGetriebeDaten> Neu()
{
    auto D = GetriebeDatenNew();
    // Clear is only called when a record was created.
    if (D) GetriebeDatenClear(*D);
    return D;
}

bool Lesen(TGetriebeDaten &D, const std::string &Text, bool Clear = true)
{
    TTextLeser L(Zeilen(Text));
    // Clear is passed through, so a caller can read into a record without clearing it first.
    return GetriebeDatenLesen(D, L, Clear);
}

std::vector<std::string> Schreiben(const TGetriebeDaten &D)
{
    TTextSchreiber S;
    // A failed write is reported, but the lines written so far are still returned.
    EXPECT_TRUE(GetriebeDatenSchreiben(D, S));
    return S.Zeilen();
}

std::vector<std::string> OhneDatumUndZeit(std::vector<std::string> Z)
{
    // Lines starting with "Datum: " or "Zeit: " are removed. WriterHeader checks only their
    // length, never their content.
    std::erase_if(Z, [](const std::string &s) { return s.rfind("Datum: ", 0) == 0 || s.rfind("Zeit: ", 0) == 0; });
    return Z;
}

using TempOrdner = TTempDir;

// A small valid crank file; its header lines are given by the caller.
std::string KurbelDatei(const std::string &Kennung, const std::string &Kopf, const std::string &Antrieb,
                        const std::string &Rest = ":Ende\n")
{
    // Layout: signature, header lines, ":GetrDat", drive block, one group block, then Rest. Kopf
    // must end with a newline, because nothing is inserted before ":GetrDat".
    return Kennung + "\n" + Kopf + ":GetrDat\n" + Antrieb +
           "{DGB:1:\nxB0=60\nr3=50\nr4=40\n}\n" + Rest;
}

// A one-position drive in table form, with arrays for position, velocity, acceleration and blkdef.
const std::string Tabelle1 = "{ARR:0:\nphia=[5]\nphipa=[1]\nphi2pa=[0]\nblkdef=[0]\nr2=20\n}\n";
// The same drive written in the law 0 form, with a single start value, velocity and acceleration.
const std::string Gesetz0 = "{ARR:0:\nphi_anf=5\nphip=2\nphi2p=0\nr2=20\n}\n";

TEST(GetriebeDatei, GoldenFilesRoundTripByteForByte)
{
    TempOrdner Ordner;
    for (const char *Name : Goldene) {
        SCOPED_TRACE(Name);
        auto D = Neu();
        ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + Name, true));
        EXPECT_TRUE(D->DatenGueltig);
        const std::string Ziel = Ordner / Name;
        ASSERT_TRUE(GetriebeDatenSpeichern(*D, Ziel));
        std::string Alt, Neu_;
        ASSERT_TRUE(ReadFileBytes(Daten + Name, Alt));
        ASSERT_TRUE(ReadFileBytes(Ziel, Neu_));
        // Saved files use CR LF line ends.
        EXPECT_NE(Neu_.find("\r\n"), std::string::npos);
        // Compare the raw bytes line by line (CR LF, Windows-1252), Datum and Zeit aside.
        auto Roh = [](const std::string &Bytes) {
            std::vector<std::string> Z;
            std::size_t p = 0;
            while (p < Bytes.size()) {
                const std::size_t e = Bytes.find("\r\n", p);
                if (e == std::string::npos) {
                    // A final piece without CR LF gets the marker appended, so a missing line end
                    // at the end of the file shows up as a difference.
                    Z.push_back(Bytes.substr(p) + "<kein CR LF>");
                    break;
                }
                Z.push_back(Bytes.substr(p, e - p));
                p = e + 2;
            }
            return OhneDatumUndZeit(Z);
        };
        EXPECT_EQ(Roh(Neu_), Roh(Alt));

        // The written file reads back into an equal record.
        auto E = Neu();
        ASSERT_TRUE(GetriebeDatenLaden(*E, Ziel, true));
        // The Changed functions compare a record with the one behind the pointer; false means the
        // two are equal.
        EXPECT_FALSE(GetrStrukturChanged(E->Struktur, &D->Struktur));
        EXPECT_FALSE(AntriebSteuerungChanged(E->Steuerung, &D->Steuerung));
        EXPECT_FALSE(AbmessungenChanged(E->Abmessungen, &D->Abmessungen));
        EXPECT_EQ(E->DateiInfo.Bearbeiter, D->DateiInfo.Bearbeiter);
    }
}

TEST(GetriebeDatei, GoldenCrankTables)
{
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_tabellen.skn", true));
    // The editor name is read from the file and compared with a UTF-8 literal, as are the notes
    // below.
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "Jürgen Müller");
    EXPECT_EQ(D->DateiInfo.Vermerk[1], "Viergelenk mit Hilfspunkt H");
    EXPECT_EQ(D->DateiInfo.Vermerk[2], "");
    EXPECT_EQ(D->DateiInfo.Vermerk[3], "Größe, Maß");
    EXPECT_EQ(D->Struktur.AktDGB, 2);
    EXPECT_TRUE(D->Struktur.PunktH);
    EXPECT_EQ(D->Steuerung.Stellungen, 3);
    EXPECT_EQ(D->Steuerung.Modus, 3);
    EXPECT_TRUE(D->Steuerung.Gesetzt);
    EXPECT_EQ(D->Steuerung.Tabelle1.Lage[3], 20);
    EXPECT_EQ(D->Steuerung.Tabelle1.Geschw[2], 1.5);
    EXPECT_EQ(D->Steuerung.Tabelle1.Beschl[3], -0.25);
    EXPECT_EQ(D->Steuerung.blkdef[2], 1);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].x2H, 10);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].y2H, -5);
    EXPECT_EQ(D->Abmessungen.DGB[2].xB0, -30);
    EXPECT_EQ(D->Abmessungen.DGB[2].x4D, 12.25);
    EXPECT_EQ(D->Abmessungen.DGB[2].bb, -1);
    EXPECT_TRUE(D->Abmessungen.Gueltig);
    EXPECT_EQ(D->Steuerung.GSTText[1], "Anfang");
    EXPECT_EQ(D->Steuerung.GSTText[2], "");
    // A position text that looks like the end marker is still read as text.
    EXPECT_EQ(D->Steuerung.GSTText[3], ":Ende als Text");
    // A freshly loaded document counts as unchanged.
    EXPECT_FALSE(D->Geaendert);
}

TEST(GetriebeDatei, GoldenPolynomialAndRatio)
{
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_polynom.skn", true));
    EXPECT_EQ(D->Steuerung.Modus, 4);
    EXPECT_EQ(D->Steuerung.Intervall, 0.5);
    // t = 1 s: 10° + 57.29577951308232° · (2 · 1 + 0.5 · 1² / 2)
    EXPECT_NEAR(D->Steuerung.Tabelle1.Lage[3], 138.91550390443522, 1e-12);
    EXPECT_NEAR(D->Steuerung.Tabelle1.Geschw[5], 3.0, 1e-15);
    EXPECT_EQ(D->Steuerung.Tabelle1.Beschl[4], 0.5);

    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "gleitstein_polynom.skn", true));
    // The expected value works out to -20 + 30 - 2.25 = 7.75.
    EXPECT_NEAR(D->Steuerung.Tabelle1.Lage[4], -20 + 100 * 0.3 - 50 * 0.09 / 2, 1e-12);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].y2H, 30);

    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "zweikurbel_uebersetzung.skn", true));
    EXPECT_TRUE(D->Steuerung.KonstanteUebersetzung);
    EXPECT_EQ(D->Steuerung.Uebersetzung, -2);
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[1], 90);
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[2], 75);
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[3], 60);
    EXPECT_EQ(D->Steuerung.Tabelle2.Geschw[3], -1);
    EXPECT_EQ(D->Abmessungen.Antrieb[2].r2, 25);
    EXPECT_EQ(D->Abmessungen.Antrieb[2].xA0, 100);

    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "zweikurbel_tabellen.skn", true));
    EXPECT_FALSE(D->Steuerung.KonstanteUebersetzung);
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[2], 200);
    EXPECT_EQ(D->Steuerung.Tabelle2.Geschw[1], 0.5);
    EXPECT_EQ(D->Struktur.Anschluss2[2], 4);

    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "gleitstein_tabellen.skn", true));
    EXPECT_EQ(D->Steuerung.Stellungen, 12);
    // A very small velocity is read back without loss.
    EXPECT_EQ(D->Steuerung.Tabelle1.Geschw[1], -1.5e-7);
    EXPECT_NEAR(D->Steuerung.Tabelle1.Lage[12], 237.623456789, 1e-12);
    EXPECT_EQ(D->Steuerung.GSTText[12], "Block B");

    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kolben_tabellen.skn", true));
    EXPECT_EQ(D->Abmessungen.Antrieb[1].bb, -1);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].y2P, 4);
}

// One header case: a name for the trace, the signature line, the header lines, the drive block and
// the expected result of the read.
struct KopfFall {
    const char *Name;
    std::string Kennung;
    std::string Kopf;
    std::string Antrieb;
    bool Ok;
};

TEST(GetriebeDatei, HeaderVariants)
{
    const std::string V = "Version: 4.01-01\n";
    const std::string S = "Struktur: RR_RRR_$\n";
    const std::string St = "Steuerung: 2\n";
    // The cases show these rules. The signature must match exactly. Keys are case-sensitive.
    // Unknown keys are skipped, but a second Struktur or Datum fails. Each signature has a lowest
    // version, compared as text, which is why "10.00-00" fails against 4.01-01. Stellungen must be
    // a whole number from 1 to 181. AktDGB must lie between 1 and the group count, and Intervall
    // must be a finite number.
    const KopfFall Faelle[] = {
        {"minimal", "SELKAN41", V + S + St, Tabelle1, true},
        {"no Steuerung: law 0", "SELKAN41", V + S, Gesetz0, true},
        {"no Steuerung with tables: entries skipped", "SELKAN41", V + S, Tabelle1, true},
        {"Steuerung 7", "SELKAN41", V + S + "Steuerung: 7\n", Tabelle1, false},
        {"Steuerung x", "SELKAN41", V + S + "Steuerung: x\n", Tabelle1, false},
        {"Steuerung -1", "SELKAN41", V + S + "Steuerung: -1\n", Tabelle1, false},
        {"unknown key", "SELKAN41", V + "Kommentar: x\n" + S + St, Tabelle1, true},
        {"key without value", "SELKAN41", V + "Bearbeiter:\n" + S + St, Tabelle1, true},
        {"second Struktur", "SELKAN41", V + S + S + St, Tabelle1, false},
        {"second Datum", "SELKAN41", V + "Datum: a\nDatum: b\n" + S + St, Tabelle1, false},
        {"no Version", "SELKAN41", S + St, Tabelle1, false},
        {"no Struktur", "SELKAN41", V + St, Tabelle1, false},
        {"keys are case-sensitive", "SELKAN41", "version: 4.01-01\n" + S + St, Tabelle1, false},
        {"old version for 41", "SELKAN41", "Version: 4.00-01\n" + S + St, Tabelle1, false},
        {"same version for 40", "SELKAN40", "Version: 4.00-01\n" + S + St, Tabelle1, true},
        {"too old for 40", "SELKAN40", "Version: 3.99-99\n" + S + St, Tabelle1, false},
        {"34", "SELKAN34", "Version: 3.04-02\n" + S + St, Tabelle1, true},
        {"too old for 34", "SELKAN34", "Version: 3.04-01\n" + S + St, Tabelle1, false},
        {"versions compare as text", "SELKAN41", "Version: 10.00-00\n" + S + St, Tabelle1, false},
        {"newer version", "SELKAN41", "Version: 4.02\n" + S + St, Tabelle1, true},
        {"version without blank", "SELKAN41", "Version:4.01-01\n" + S + St, Tabelle1, true},
        {"unknown signature", "SELKAN42", V + S + St, Tabelle1, false},
        {"signature with a blank", "SELKAN41 ", V + S + St, Tabelle1, false},
        {"signature in lower case", "selkan41", V + S + St, Tabelle1, false},
        {"Stellungen 0", "SELKAN41", V + S + St + "Stellungen: 0\n", Tabelle1, false},
        {"Stellungen 182", "SELKAN41", V + S + St + "Stellungen: 182\n", Tabelle1, false},
        {"Stellungen 1.5", "SELKAN41", V + S + St + "Stellungen: 1.5\n", Tabelle1, false},
        {"Stellungen 2 with one value", "SELKAN41", V + S + St + "Stellungen: 2\n", Tabelle1, false},
        {"Stellungen +1", "SELKAN41", V + S + St + "Stellungen: +1\n", Tabelle1, true},
        {"Stellungen with blanks", "SELKAN41", V + S + St + "Stellungen:  1 \n", Tabelle1, true},
        {"AktDGB above the count", "SELKAN41", V + S + St + "AktDGB: 2\n", Tabelle1, false},
        {"AktDGB 0", "SELKAN41", V + S + St + "AktDGB: 0\n", Tabelle1, false},
        {"AktDGB 7", "SELKAN41", V + S + St + "AktDGB: 7\n", Tabelle1, false},
        {"Intervall x", "SELKAN41", V + S + St + "Intervall: x\n", Tabelle1, false},
        {"Intervall inf", "SELKAN41", V + S + St + "Intervall: inf\n", Tabelle1, false},
        {"invalid structure", "SELKAN41", V + "Struktur: RR_RRR_\n" + St, Tabelle1, false},
        {"drive type 3", "SELKAN41", V + "Struktur: RP_PRR_$\n" + St, Tabelle1, false},
        {"drive type 4", "SELKAN41", V + "Struktur: PP_PRR_$\n" + St, Tabelle1, false},
        {"polynomial", "SELKAN41", V + S + "Steuerung: 3\n",
         "{ARR:0:\nphi_anf=1\nphip_anf=1\nphi2p=0\nr2=20\n}\n", true},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Name);
        auto D = Neu();
        // The read result and DatenGueltig must agree in every case.
        EXPECT_EQ(Lesen(*D, KurbelDatei(F.Kennung, F.Kopf, F.Antrieb)), F.Ok);
        EXPECT_EQ(D->DatenGueltig, F.Ok);
    }
}

TEST(GetriebeDatei, HeaderDefaultsAndValues)
{
    auto D = Neu();
    // Without Stellungen and AktDGB, both default to 1.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", "Version: 4.01-01\nStruktur: RR_RRR_$\n", Gesetz0)));
    EXPECT_EQ(D->Steuerung.Stellungen, 1);
    EXPECT_EQ(D->Struktur.AktDGB, 1);
    EXPECT_EQ(D->Steuerung.Modus, 3);  // law 0 becomes tables
    EXPECT_EQ(D->Steuerung.Tabelle1.Lage[1], 5);
    EXPECT_EQ(D->Steuerung.Tabelle1.Geschw[1], 2);

    // The output group comes from the header, not from the structure string.
    ASSERT_TRUE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: RR_RRR_RRR_1*$\nSteuerung: 2\nAktDGB: 1\n"
                          ":GetrDat\n" + Tabelle1 + "{DGB:1:\n}\n{DGB:2:\n}\n"));
    EXPECT_EQ(D->Struktur.AktDGB, 1);
    EXPECT_EQ(D->Struktur.DGBAnzahl, 2);

    // The magnitude of Intervall; texts are cut to their lengths.
    const std::string Lang(70, 'x');
    // The version may carry an extra suffix. Bearbeiter is cut to 64 characters, and the single
    // blank after "Vermerk4:" is dropped but the second one is kept.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41",
                                      "Version: 4.01-01-99\nBearbeiter: " + Lang + "\nVermerk4:  zwei Blanks\n"
                                      "Struktur: RR_RRR_$\nSteuerung: 3\nIntervall: -0.25\nStellungen: 3\n",
                                      "{ARR:0:\nphi_anf=0\nphip_anf=1\nphi2p=0\n}\n")));
    // A negative Intervall is stored as its magnitude.
    EXPECT_EQ(D->Steuerung.Intervall, 0.25);
    EXPECT_EQ(D->DateiInfo.Bearbeiter, std::string(64, 'x'));
    EXPECT_EQ(D->DateiInfo.Vermerk[4], " zwei Blanks");
    // Position 3 lies 2 · 0.25 = 0.5 s after the start; at 1 rad/s and no acceleration that gives
    // 0.5 rad, or 28.6479 degrees.
    EXPECT_NEAR(D->Steuerung.Tabelle1.Lage[3], 0.5 * 57.29577951308232, 1e-12);

    // A header that does not end with a line without ":" swallows the drive block.
    EXPECT_FALSE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: RR_RRR_$\nSteuerung: 2\n" + Tabelle1 +
                               "{DGB:1:\n}\n"));
    // Polynomials are for drive types 1 … 4 only.
    EXPECT_FALSE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: TRRRRR_$\nSteuerung: 3\n:GetrDat\n"
                           "{TRR:0:\n}\n{DGB:1:\n}\n"));
    EXPECT_FALSE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: ZRRZRRR$\nSteuerung: 3\n:GetrDat\n"
                           "{ZRR:0:\n}\n{DGB:1:\n}\n"));
    // The header ends at any line without ":" at position 2 or later.
    EXPECT_TRUE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: RR_RRR_$\nSteuerung: 2\nirgendwas\n" + Tabelle1 +
                              "{DGB:1:\n}\n"));
}

TEST(GetriebeDatei, ReadOnlyLawsFromHandMadeFiles)
{
    auto D = Neu();
    // Law 0: start and end position, one velocity and acceleration.
    ASSERT_TRUE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: RR_RRR_$\nStellungen: 5\nSteuerung: 0\n:GetrDat\n"
                          "{ARR:0:\nphi_anf=0\nphi_end=100\nphip=2\nphi2p=0.5\nblkdef=[0,0,0,0,0]\nr2=20\n}\n"
                          "{DGB:1:\n}\n:Ende\n"));
    // Five positions spread evenly from 0 to 100: (100 - 0) / (5 - 1) = 25 apart.
    const double Lagen[] = {0, 25, 50, 75, 100};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_DOUBLE_EQ(D->Steuerung.Tabelle1.Lage[k], Lagen[k - 1]);
        EXPECT_EQ(D->Steuerung.Tabelle1.Geschw[k], 2);
        EXPECT_EQ(D->Steuerung.Tabelle1.Beschl[k], 0.5);
    }
    EXPECT_EQ(D->Steuerung.Modus, 3);
    // It is written back as tables.
    const auto Z = Schreiben(*D);
    // Law 0 is not kept; it is written as tables with Steuerung 2 and one array entry per
    // position.
    EXPECT_NE(std::find(Z.begin(), Z.end(), "Steuerung: 2"), Z.end());
    EXPECT_NE(std::find(Z.begin(), Z.end(), "phia=[0,25,50,75,100]"), Z.end());
    EXPECT_NE(std::find(Z.begin(), Z.end(), "phipa=[2,2,2,2,2]"), Z.end());

    // Law 1 for a slider: a position table, one velocity and acceleration.
    ASSERT_TRUE(Lesen(*D, "SELKAN40\nVersion: 4.00-01\nStruktur: PR_RRP_$\nStellungen: 3\nSteuerung: 1\n:GetrDat\n"
                          "{APR:0:\ns2a=[1,4,9]\ns2p=-3\ns22p=1\ne2=2\ngamma2=45\n}\n{DGB:1:\n}\n"));
    EXPECT_EQ(D->Steuerung.Tabelle1.Lage[3], 9);
    EXPECT_EQ(D->Steuerung.Tabelle1.Geschw[3], -3);
    EXPECT_EQ(D->Steuerung.Tabelle1.Beschl[2], 1);
    EXPECT_EQ(D->Abmessungen.Antrieb[1].gamma2, 45);

    // Law 0 with the constant ratio of two cranks.
    ASSERT_TRUE(Lesen(*D, "SELKAN34\nVersion: 3.04-02\nStruktur: ZRRZRRR$\nStellungen: 3\nSteuerung: 4\n:GetrDat\n"
                          "{ZRR:0:\nph1_anf=0\nph1_end=20\nph1p=4\nph12p=0\nr2=10\nph2_anf=5\nian=2\nr3=30\n"
                          "xB0=50\n}\n{DGB:1:\n}\n"));
    EXPECT_TRUE(D->Steuerung.KonstanteUebersetzung);
    // Positions 0, 10, 20 from 0 to 20.
    EXPECT_EQ(D->Steuerung.Tabelle1.Lage[2], 10);
    // The expected numbers fit the second crank moving by the first crank's value divided by ian:
    // 5 + 20 / 2 = 15, and 4 / 2 = 2.
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[3], 15);
    EXPECT_EQ(D->Steuerung.Tabelle2.Geschw[2], 2);
    // The second crank's length is read from r3 in this form.
    EXPECT_EQ(D->Abmessungen.Antrieb[2].r2, 30);

    // Law 1 of two cranks with their own tables.
    ASSERT_TRUE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: ZRRZRRR$\nStellungen: 2\nSteuerung: 1\n:GetrDat\n"
                          "{ZRR:0:\nph1a=[0,1]\nph1p=4\nph12p=0\nph2a=[7,8]\nph2p=-1\nph22p=0\n}\n{DGB:1:\n}\n"));
    // With a table for each crank, no constant ratio is set.
    EXPECT_FALSE(D->Steuerung.KonstanteUebersetzung);
    EXPECT_EQ(D->Steuerung.Tabelle2.Lage[2], 8);
    EXPECT_EQ(D->Steuerung.Tabelle2.Geschw[2], -1);
}

TEST(GetriebeDatei, SectionsInAnyOrder)
{
    auto D = Neu();
    const std::string Kopf = "Version: 4.01-01\nStruktur: RR_RRR_$\nStellungen: 3\nSteuerung: 2\n";
    const std::string Antrieb = "{ARR:0:\nphia=[1,2,3]\nphipa=[1,1,1]\nphi2pa=[0,0,0]\n}\n";
    // Unknown lines between sections are skipped; no ":Ende" is needed.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, "Müll\n:Unbekannt\n:GSTTextInfo\n{\na\nb\nc\n}\n")));
    // The third line of the text section becomes the text of position 3.
    EXPECT_EQ(D->Steuerung.GSTText[3], "c");

    // A text section without "}" ends at the next section marker, which is then read as a section:
    // here ":Ende", so the text section after it is not read.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb,
                                      ":GSTTextInfo\n{\na\nb\n:Ende\n:GSTTextInfo\n{\nX\nY\nZ\n}\n")));
    EXPECT_EQ(D->Steuerung.GSTText[1], "a");
    EXPECT_EQ(D->Steuerung.GSTText[3], "");

    // ... and here a second text section, which is read.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, ":GSTTextInfo\n{\na\n:GSTTextInfo\n{\nX\n}\n")));
    EXPECT_EQ(D->Steuerung.GSTText[1], "X");

    // Without "{" no text is read, and the line after the tag is read as what it is.
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, ":GSTTextInfo\n:GSTTextInfo\n{\nQ\n}\n")));
    EXPECT_EQ(D->Steuerung.GSTText[1], "Q");
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, ":GSTTextInfo\nQ\n}\n")));
    EXPECT_EQ(D->Steuerung.GSTText[1], "");

    // More text lines than slots: only 250 are kept, the rest is skipped.
    std::string Viele = ":GSTTextInfo\n{\n";
    // 300 text lines against 250 slots.
    for (int k = 1; k <= 300; ++k) Viele += "T" + std::to_string(k) + "\n";
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, Viele + "}\n:Ende\n")));
    EXPECT_EQ(D->Steuerung.GSTText[250], "T250");

    // Texts are cut to 255 characters, not bytes.
    std::string Lang;
    // Each "ä" takes two bytes in UTF-8, so 300 of them are 600 bytes but only 300 characters.
    for (int i = 0; i < 300; ++i) Lang += "ä";
    ASSERT_TRUE(Lesen(*D, KurbelDatei("SELKAN41", Kopf, Antrieb, ":GSTTextInfo\n{\n" + Lang + "\n}\n")));
    EXPECT_EQ(Utf8Length(D->Steuerung.GSTText[1]), 255u);
}

TEST(GetriebeDatei, PositionTextsThatLookLikeMarkersRoundTrip)
{
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_tabellen.skn", true));
    const std::string Texte[] = {":Ende", "}", "\\Pfad", "{", ":OptiDat"};
    D->Steuerung.Stellungen = 3;
    D->Steuerung.GSTText[1] = Texte[0];
    D->Steuerung.GSTText[2] = Texte[1];
    D->Steuerung.GSTText[3] = Texte[2];
    auto Z = Schreiben(*D);
    // The written lines must end with the real ":Ende", after the text that only looks like it.
    EXPECT_EQ(Z.back(), ":Ende");
    auto E = Neu();
    TTextLeser L(Z);
    ASSERT_TRUE(GetriebeDatenLesen(*E, L, true));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(E->Steuerung.GSTText[k], Texte[k - 1]);
    EXPECT_FALSE(AntriebSteuerungChanged(E->Steuerung, &D->Steuerung));

    D->Steuerung.GSTText[1] = Texte[3];
    D->Steuerung.GSTText[2] = Texte[4];
    D->Steuerung.GSTText[3] = "zwei\r\nZeilen";
    TTextLeser L2(Schreiben(*D));
    ASSERT_TRUE(GetriebeDatenLesen(*E, L2, true));
    EXPECT_EQ(E->Steuerung.GSTText[1], "{");
    EXPECT_EQ(E->Steuerung.GSTText[2], ":OptiDat");
    // The CR and LF inside the text each became a blank, so the text stays on one line.
    EXPECT_EQ(E->Steuerung.GSTText[3], "zwei  Zeilen");  // a text stays one line
}

TEST(GetriebeDatei, FailedReadLeavesTheRecordUnchanged)
{
    std::vector<std::string> Gold;
    ASSERT_TRUE(ReadTextLines(Daten + "kurbel_tabellen.skn", Gold));
    // The last line a file needs: the end of the last group block.
    std::size_t Noetig = 0;
    for (std::size_t i = 0; i < Gold.size(); ++i)
        if (Gold[i] == "{DGB:2:") Noetig = i;
    while (Gold[Noetig] != "}") ++Noetig;

    auto D = Neu();
    // The record starts from a different, valid file, so a failed read can be seen to leave it
    // unchanged.
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kolben_tabellen.skn", true));
    D->DateiName = "/alt.skn";
    // n runs from 0 to the full size, covering every prefix, including the empty file and the
    // whole file.
    for (std::size_t n = 0; n <= Gold.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<std::string> Teil(Gold.begin(), Gold.begin() + long(n));
        TTextLeser L(Teil);
        const bool Ok = GetriebeDatenLesen(*D, L, true);
        EXPECT_EQ(Ok, n > Noetig);
        if (!Ok) {
            // On failure, everything from the earlier load is still there: structure, file name, a
            // dimension and validity.
            EXPECT_EQ(GetrStrukturToString(D->Struktur), "TRRRRR_$");
            EXPECT_EQ(D->DateiName, "/alt.skn");
            EXPECT_EQ(D->Abmessungen.Antrieb[1].rh, 40);
            EXPECT_TRUE(D->DatenGueltig);
        }
        if (Ok) {
            // A successful read replaced the record, so the earlier state is restored for the next
            // n.
            ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kolben_tabellen.skn", true));
            D->DateiName = "/alt.skn";
        }
    }
}

TEST(GetriebeDatei, MangledFilesNeverCrash)
{
    std::vector<std::string> Gold;
    ASSERT_TRUE(ReadTextLines(Daten + "gleitstein_tabellen.skn", Gold));
    std::string Text;
    for (const auto &z : Gold) Text += z + "\n";
    // Bytes chosen to disturb the parser, such as markers, separators, digits, a line break, NUL
    // and a byte that is not valid UTF-8. sizeof Ersatz is 15 because a braced list adds no
    // terminator.
    const char Ersatz[] = {'\0', ':', '{', '}', '=', ',', '[', ']', '9', '-', '#', '\n', ' ', 'e', '\x80'};
    uint32_t Zufall = 12345;
    auto Naechste = [&] {
        // A fixed seed and a linear congruential step give the same 2000 mangled files on every
        // run; the shift drops the weakest low bits.
        Zufall = Zufall * 1103515245u + 12345u;
        return Zufall >> 8;
    };
    for (int Runde = 0; Runde < 2000; ++Runde) {
        std::string T = Text;
        // One to four changes per round: replace one byte, erase 1 to 20 bytes, or insert one
        // byte.
        const int Aenderungen = 1 + int(Naechste() % 4);
        for (int a = 0; a < Aenderungen; ++a) {
            const std::size_t p = Naechste() % T.size();
            switch (Naechste() % 3) {
            case 0: T[p] = Ersatz[Naechste() % sizeof Ersatz]; break;
            case 1: T.erase(p, 1 + Naechste() % 20); break;
            default: T.insert(p, 1, Ersatz[Naechste() % sizeof Ersatz]); break;
            }
            // Keeps T non-empty so the next Naechste() % T.size() never divides by zero.
            if (T.empty()) T = "x";
        }
        auto D = GetriebeDatenNew();
        ASSERT_TRUE(D);
        GetriebeDatenClear(*D);
        TTextLeser L(SplitLines(T));
        // Whatever the outcome, a success must give a valid record with 1 to 181 positions that
        // can be written again. A failure must leave the cleared record, with an empty structure
        // string.
        if (GetriebeDatenLesen(*D, L, true)) {
            ASSERT_TRUE(D->DatenGueltig);
            ASSERT_GE(D->Steuerung.Stellungen, 1);
            ASSERT_LE(D->Steuerung.Stellungen, 181);
            TTextSchreiber S;
            GetriebeDatenSchreiben(*D, S);
        } else {
            ASSERT_FALSE(D->DatenGueltig);
            ASSERT_EQ(GetrStrukturToString(D->Struktur), "");
        }
    }
}

TEST(GetriebeDatei, ReadWithoutClearKeepsWhatTheFileDoesNotHold)
{
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_tabellen.skn", true));
    D->DateiName = "/dok.skn";
    D->Steuerung.GSTText[3] = "alt3";
    D->Geaendert = true;
    D->Abmessungen.DGB[2].r3 = 77;
    // Read with Clear false: fields the second file does not hold keep their old values, including
    // the file name and Geaendert.
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kolben_tabellen.skn", false));
    EXPECT_EQ(D->DateiName, "/dok.skn");
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "Jürgen Müller");  // not in the second file
    EXPECT_EQ(D->DateiInfo.Vermerk[3], "Größe, Maß");
    EXPECT_EQ(D->Steuerung.GSTText[1], "");
    EXPECT_EQ(D->Steuerung.GSTText[3], "alt3");
    EXPECT_EQ(D->Abmessungen.DGB[2].r3, 77);  // group 2 is not in the file
    EXPECT_EQ(GetrStrukturToString(D->Struktur), "TRRRRR_$");
    EXPECT_TRUE(D->Geaendert);

    // Read with Clear true: the file name, the editor, the texts and group 2 are reset, and
    // Geaendert is false.
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kolben_tabellen.skn", true));
    EXPECT_EQ(D->DateiName, "");
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "");
    EXPECT_EQ(D->Steuerung.GSTText[3], "");
    EXPECT_EQ(D->Abmessungen.DGB[2].r3, 0);
    EXPECT_FALSE(D->Geaendert);
}

TEST(GetriebeDatei, LineEndsAndEncodings)
{
    std::vector<std::string> Gold;
    ASSERT_TRUE(ReadTextLines(Daten + "kurbel_tabellen.skn", Gold));
    TempOrdner Ordner;
    std::string Lf, Utf8;
    for (const auto &z : Gold) Lf += z + "\n";
    // Saved with LF and UTF-8 instead of CR LF and Windows-1252, yet it must still load.
    ASSERT_TRUE(SaveFileAtomic(Ordner / "lf.skn", Lf));  // UTF-8 with LF
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Ordner / "lf.skn", true));
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "Jürgen Müller");
    // A lone CR ends a line: the empty line ends the header before "Struktur".
    ASSERT_TRUE(SaveFileAtomic(Ordner / "cr.skn", "SELKAN41\r\r\nVersion: 4.01-01\r\n"));
    EXPECT_FALSE(GetriebeDatenLaden(*D, Ordner / "cr.skn", true));
    EXPECT_FALSE(GetriebeDatenLaden(*D, Ordner / "gibt-es-nicht.skn", true));
    // Neither failed load changed the record.
    EXPECT_EQ(D->DateiInfo.Bearbeiter, "Jürgen Müller");
}

TEST(GetriebeDatei, SavesAreAtomic)
{
    TempOrdner Ordner;
    const std::string Ziel = Ordner / "dok.skn";
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_tabellen.skn", true));
    ASSERT_TRUE(GetriebeDatenSpeichern(*D, Ziel));
    std::string Vorher;
    ASSERT_TRUE(ReadFileBytes(Ziel, Vorher));

    // A record the writer cannot write leaves the old file untouched.
    auto Leer = Neu();
    // A cleared record cannot be written, so the save fails before the old file is replaced.
    EXPECT_FALSE(GetriebeDatenSpeichern(*Leer, Ziel));
    std::string Nachher;
    ASSERT_TRUE(ReadFileBytes(Ziel, Nachher));
    EXPECT_EQ(Nachher, Vorher);
    // Only the target file is in the folder, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(Ziel).parent_path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(GetriebeDatenSpeichern(*D, Ordner / "fehlt/dok.skn"));

    // Every write error makes the writer fail.
    TTextSchreiber Alles;
    ASSERT_TRUE(GetriebeDatenSchreiben(*D, Alles));
    // A writer that accepts n lines, for each n below the full count, must make the writer fail.
    for (std::size_t n = 0; n < Alles.Zeilen().size(); ++n) {
        TTextSchreiber Voll(n);
        EXPECT_FALSE(GetriebeDatenSchreiben(*D, Voll)) << n;
    }
}

TEST(GetriebeDatei, WriterHeader)
{
    auto D = Neu();
    ASSERT_TRUE(GetriebeDatenLaden(*D, Daten + "kurbel_polynom.skn", true));
    // A negative Intervall is written as its magnitude, 0.5.
    D->Steuerung.Intervall = -0.5;
    const auto Z = Schreiben(*D);
    ASSERT_GE(Z.size(), 9u);
    EXPECT_EQ(Z[0], "SELKAN41");
    EXPECT_EQ(Z[1], "Version: 4.01-01");
    EXPECT_EQ(Z[2].size(), std::string("Datum: dd.mm.yyyy").size());
    EXPECT_EQ(Z[3].size(), std::string("Zeit: hh:nn:ss").size());
    EXPECT_EQ(Z[4], "Struktur: RR_RRR_$");
    EXPECT_EQ(Z[5], "Stellungen: 5");
    EXPECT_EQ(Z[6], "Steuerung: 3");
    EXPECT_EQ(Z[7], "Intervall: 0.5");
    EXPECT_EQ(Z[8], ":GetrDat");

    // A task with fewer than 2 variables is written as no task.
    D->Aufgabe.Definiert = true;
    D->Aufgabe.Anzahl = 1;
    D->Aufgabe.Klasse = 4;
    const auto Z2 = Schreiben(*D);
    EXPECT_EQ(std::find(Z2.begin(), Z2.end(), ":OptiDat"), Z2.end());
}

TEST(GetriebeDatei, StructuresTheAnalysisCannotHandleStillLoad)
{
    auto D = Neu();
    ASSERT_TRUE(Lesen(*D, "SELKAN41\nVersion: 4.01-01\nStruktur: RR_RRR_PRR_1*$\nSteuerung: 2\nAktDGB: 2\n:GetrDat\n" +
                              Tabelle1 + "{DGB:1:\n}\n{DGB:2:\n}\n"));
    // Group type 7 is kept as read, and the structure string is written back unchanged.
    EXPECT_EQ(D->Struktur.DGBTyp[2], 7);
    const auto Z = Schreiben(*D);
    EXPECT_NE(std::find(Z.begin(), Z.end(), "Struktur: RR_RRR_PRR_1*$"), Z.end());
}

} // namespace
