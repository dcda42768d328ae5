/*
 * Checks how dimension records travel to and from text. Group blocks "{DGB:n:" hold name=value
 * lines. In drive blocks, which parameter names appear depends on the drive type, the law and two
 * flags, and tables are written in brackets spread over several lines. Gesetz ties a
 * TAntriebsgesetz to the tables of a TAntriebSteuerung and to two drive records. TSymTable1, built
 * by InitAntr or InitDGB, maps names to those fields and reads and writes them block by block
 * through TTextLeser and TTextSchreiber. The whole-record helpers for init, compare and copy are
 * checked at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selkan/engine/Abmessungen.h"
#include "shared/TextDatei.h"
#include "support/Zeilen.h"

namespace {

// One snippet, the group number the reader expects, and whether reading must succeed.
struct BlockFall {
    const char *Name;
    int Nummer;
    const char *Text;
    bool Ok;
};

TEST(Abmessungen, GroupBlockSnippets)
{
    // The header needs the exact number without leading zeros, though blanks and trailing text are
    // allowed. bb takes only ±1, and a name may not appear twice. Values must be finite decimal
    // numbers in range. Unknown names and lines without "=" are skipped, even with bad values. An
    // empty value is skipped, so a later value still counts. The block must be closed by "}".
    const BlockFall Faelle[] = {
        {"plain", 3, "{DGB:3:\nr3=50\nbb=-1\n}\n", true},
        {"wrong number", 3, "{DGB:2:\nr3=50\n}\n", false},
        {"number with leading zero", 3, "{DGB:03:\n}\n", false},
        {"blanks in header", 3, "{ DGB : 3 :\n}\n", true},
        {"text after header", 3, "{DGB:3:Kommentar\n}\n", true},
        {"wrong code", 3, "{ARR:3:\n}\n", false},
        {"header without second colon", 3, "{DGB:3\n}\n", false},
        {"no header", 3, "r3=50\n}\n", false},
        {"empty file", 3, "", false},
        {"bb zero", 1, "{DGB:1:\nbb=0\n}\n", false},
        {"bb two", 1, "{DGB:1:\nbb=2\n}\n", false},
        {"bb plus one", 1, "{DGB:1:\nbb=+1\n}\n", true},
        {"r3 twice", 1, "{DGB:1:\nr3=1\nr3=2\n}\n", false},
        {"comment and blank lines", 1, "\n# Kommentar\n{DGB:1:\n  # noch einer\n\n  r3=5  \n}\n", true},
        {"unknown name", 1, "{DGB:1:\nzz=1\n}\n", true},
        {"unknown name with bad value", 1, "{DGB:1:\nzz=abc\n}\n", true},
        {"bad number", 1, "{DGB:1:\nr3=5x\n}\n", false},
        {"comma decimal", 1, "{DGB:1:\nr3=5,5\n}\n", false},
        {"inf", 1, "{DGB:1:\nr3=inf\n}\n", false},
        {"nan", 1, "{DGB:1:\nr3=nan\n}\n", false},
        {"hex", 1, "{DGB:1:\nr3=0x10\n}\n", false},
        {"overflow", 1, "{DGB:1:\nr3=1e400\n}\n", false},
        {"empty value skipped", 1, "{DGB:1:\nr3=\nr3=4\n}\n", true},
        {"nested block", 1, "{DGB:1:\n{DGB:2:\n}\n", false},
        {"cut off", 1, "{DGB:1:\nr3=5\n", false},
        {"line without =", 1, "{DGB:1:\nr3 5\n}\n", true},
        {"= at the start", 1, "{DGB:1:\n=5\n}\n", true},
        {"name with blanks is another name", 1, "{DGB:1:\nr3 = 5\n}\n", true},
        {"names are case-sensitive", 1, "{DGB:1:\nR3=5\n}\n", true},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TDGBAbm Rec;
        // Zeilen splits the snippet into the lines that the reader hands out.
        TTextLeser L(Zeilen(F.Text));
        EXPECT_EQ(DGBBlockLesen(L, &Rec, F.Nummer), F.Ok);
    }
}

TEST(Abmessungen, GroupBlockValues)
{
    TDGBAbm Rec;
    Rec.r4 = 99;
    Rec.bb = -1;
    // "r3 = 7" and "R4" are different names and are ignored; the empty "r4=" is skipped.
    TTextLeser L(Zeilen("{DGB:1:\nr3=  12.5 \nr3 = 7\nR4=3\nw4D=-1E-3\nr4=\n}\nnext\n"));
    ASSERT_TRUE(DGBBlockLesen(L, &Rec, 1));
    EXPECT_EQ(Rec.r3, 12.5);
    EXPECT_EQ(Rec.r4, 0);      // omitted: default
    EXPECT_EQ(Rec.bb, 1);      // omitted flag: 1
    EXPECT_EQ(Rec.w4D, -0.001);
    std::string Rest;
    ASSERT_TRUE(L.ReadLine(Rest));
    EXPECT_EQ(Rest, "next");  // the block ends at "}"
    // A null record and group number 0 are both refused.
    EXPECT_FALSE(DGBBlockLesen(L, nullptr, 1));
    EXPECT_FALSE(DGBBlockLesen(L, &Rec, 0));
}

TEST(Abmessungen, GroupBlockWriteOrder)
{
    TDGBAbm Rec;
    Rec.xB0 = 1;
    Rec.yB0 = -2.5;
    Rec.r3 = 1.0 / 3;
    Rec.r4 = 1e20;
    Rec.gamma4 = 0.00001;
    Rec.bb = -1;
    TTextSchreiber S;
    ASSERT_TRUE(DGBBlockSchreiben(S, &Rec, 2));
    // Every field is written in a fixed order, zeros included. 1/3 is written with 15 significant
    // digits, 1e20 as "1E+20", and 0.00001 in plain form.
    const std::vector<std::string> Erwartet = {
        "{DGB:2:", "xB0=1", "yB0=-2.5", "r3=0.333333333333333", "r4=1E+20", "x3K=0", "y3K=0", "x4D=0",
        "y4D=0", "e4=0", "gamma4=0.00001", "w3K=0", "w4D=0", "bb=-1", "}"};
    EXPECT_EQ(S.Zeilen(), Erwartet);
    TTextSchreiber Voll(5);
    // The writer constructed with 5 makes this 15-line block fail.
    EXPECT_FALSE(DGBBlockSchreiben(Voll, &Rec, 2));
}

TAntriebsgesetz Gesetz(TAntriebSteuerung &C, TAntriebAbm &A1, TAntriebAbm &A2, int Antrieb, int Law, bool H,
                       bool Konstant)
{
    TAntriebsgesetz G;
    G.Antrieb = Antrieb;
    G.Stellungen = C.Stellungen;
    // ORs the law number with the flag bits for point H and for a constant ratio.
    G.Flags = uint16_t(Law | (H ? GesetzPunktH : 0) | (Konstant ? GesetzKonstanteUebersetzung : 0));
    G.s1 = &C.Tabelle1.Lage;
    G.v1 = &C.Tabelle1.Geschw;
    G.a1 = &C.Tabelle1.Beschl;
    G.s2 = &C.Tabelle2.Lage;
    G.v2 = &C.Tabelle2.Geschw;
    G.a2 = &C.Tabelle2.Beschl;
    G.Antrieb1 = &A1;
    G.Antrieb2 = &A2;
    G.Uebersetzung = &C.Uebersetzung;
    G.blkdef = &C.blkdef;
    return G;
}

std::vector<std::string> Namen(const TSymTable1 &T)
{
    std::vector<std::string> N;
    for (const auto &E : T.Entries()) N.push_back(E.Name);
    return N;
}

struct ListenFall {
    int Antrieb, Gesetz, n;
    bool H, Konstant;
    std::vector<std::string> Namen;
};

TEST(Abmessungen, DriveParameterLists)
{
    // Law 0 gives _anf and _end names, but with one position (n = 1) only _anf. Law 3 uses _anf
    // and p_anf. H adds x2H and y2H. For drive 6 with a constant ratio, ph2_anf and ian take the
    // place of the second drive's law.
    const ListenFall Faelle[] = {
        {1, 3, 5, false, false, {"phi_anf", "phip_anf", "phi2p", "blkdef", "r2", "xA0", "yA0"}},
        {1, 2, 5, true, false, {"phia", "phipa", "phi2pa", "blkdef", "r2", "xA0", "yA0", "x2H", "y2H"}},
        {1, 1, 5, false, false, {"phia", "phip", "phi2p", "blkdef", "r2", "xA0", "yA0"}},
        {1, 0, 5, false, false, {"phi_anf", "phi_end", "phip", "phi2p", "blkdef", "r2", "xA0", "yA0"}},
        {1, 0, 1, false, false, {"phi_anf", "phip", "phi2p", "blkdef", "r2", "xA0", "yA0"}},
        {2, 3, 5, true, false, {"s2_anf", "s2p_anf", "s22p", "blkdef", "e2", "gamma2", "x2H", "y2H"}},
        {2, 2, 5, false, false, {"s2a", "s2pa", "s22pa", "blkdef", "e2", "gamma2"}},
        {2, 0, 5, false, false, {"s2_anf", "s2_end", "s2p", "s22p", "blkdef", "e2", "gamma2"}},
        {3, 2, 5, true, false, {"phia", "phipa", "phi2pa", "blkdef", "e2", "xA0", "yA0"}},
        {4, 1, 5, true, false, {"s2a", "s2p", "s22p", "blkdef", "e2", "gamma2"}},
        {5, 2, 5, true, false, {"w2a", "w2pa", "w22pa", "blkdef", "r2", "xA0", "yA0", "delta", "rh", "xH0", "yH0", "bb",
                                "xM0", "yM0", "x2P", "y2P"}},
        {5, 0, 5, false, false, {"w2_anf", "w2_end", "w2p", "w22p", "blkdef", "r2", "xA0", "yA0", "delta", "rh", "xH0",
                                 "yH0", "bb", "xM0", "yM0", "x2P", "y2P"}},
        {6, 2, 5, false, true, {"ph1a", "ph1pa", "ph12pa", "blkdef", "r2", "xA0", "yA0", "ph2_anf", "ian", "r3", "xB0",
                                "yB0"}},
        {6, 2, 5, true, false, {"ph1a", "ph1pa", "ph12pa", "blkdef", "r2", "xA0", "yA0", "x2H", "y2H", "ph2a", "ph2pa",
                                "ph22pa", "r3", "xB0", "yB0"}},
        {6, 1, 5, false, false, {"ph1a", "ph1p", "ph12p", "blkdef", "r2", "xA0", "yA0", "ph2a", "ph2p", "ph22p", "r3",
                                 "xB0", "yB0"}},
        {6, 0, 5, false, false, {"ph1_anf", "ph1_end", "ph1p", "ph12p", "blkdef", "r2", "xA0", "yA0", "ph2_anf",
                                 "ph2_end", "ph2p", "ph22p", "r3", "xB0", "yB0"}},
        {6, 0, 5, false, true, {"ph1_anf", "ph1_end", "ph1p", "ph12p", "blkdef", "r2", "xA0", "yA0", "ph2_anf", "ian",
                                "r3", "xB0", "yB0"}},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(std::to_string(F.Antrieb) + "/" + std::to_string(F.Gesetz));
        TAntriebSteuerung C;
        TAntriebAbm A1, A2;
        C.Stellungen = F.n;
        TSymTable1 T;
        ASSERT_TRUE(T.InitAntr(Gesetz(C, A1, A2, F.Antrieb, F.Gesetz, F.H, F.Konstant)));
        EXPECT_EQ(Namen(T), F.Namen);
        EXPECT_EQ(T.Number(), 0);
        // The table starts at number 0 and holds as many table entries as there are positions.
        EXPECT_EQ(T.Count(), F.n);
    }
    TSymTable1 T;
    TDGBAbm Rec;
    ASSERT_TRUE(T.InitDGB(4, &Rec));
    // The group table has 13 names, in the same order the block is written.
    EXPECT_EQ(Namen(T), (std::vector<std::string>{"xB0", "yB0", "r3", "r4", "x3K", "y3K", "x4D", "y4D", "e4", "gamma4",
                                                   "w3K", "w4D", "bb"}));
    EXPECT_EQ(T.BlockCode(), "DGB");
    EXPECT_EQ(T.Number(), 4);
}

TEST(Abmessungen, BuildersReportInsteadOfEnding)
{
    TAntriebSteuerung C;
    TAntriebAbm A1, A2;
    TSymTable1 T;
    std::string Fehler;
    // Drive types 5 and 6 have no polynomial.
    EXPECT_FALSE(T.InitAntr(Gesetz(C, A1, A2, 5, 3, false, false), &Fehler));
    // Errors are returned as fixed texts in Fehler, and the program keeps running.
    EXPECT_EQ(Fehler, "Die Anwendung wird wegen eines Fehlers\r\nin der Prozedur LoadSaveAntr.InitAntr abgebrochen!");
    Fehler.clear();
    TAntriebsgesetz G = Gesetz(C, A1, A2, 6, 2, false, false);
    // Drive 6 needs a second drive record; without one the build fails.
    G.Antrieb2 = nullptr;
    EXPECT_FALSE(T.InitAntr(G, &Fehler));
    EXPECT_FALSE(Fehler.empty());
    Fehler.clear();
    EXPECT_FALSE(T.InitDGB(1, nullptr, &Fehler));
    EXPECT_EQ(Fehler, "Die Anwendung wird wegen eines Fehlers\r\nin der Prozedur Data2.InitDGB abgebrochen!");
    TTextSchreiber S;
    Fehler.clear();
    EXPECT_FALSE(AntriebBlockSchreiben(S, Gesetz(C, A1, A2, 6, 3, false, true), &Fehler));
    EXPECT_FALSE(Fehler.empty());
    // A failed write leaves nothing in the writer.
    EXPECT_TRUE(S.Zeilen().empty());
    G = Gesetz(C, A1, A2, 0, 2, false, false);
    EXPECT_FALSE(AntriebBlockSchreiben(S, G));

    EXPECT_FALSE(T.AddDouble(nullptr, "x"));
    double d = 0;
    EXPECT_TRUE(T.AddDouble(&d, "neu"));
    // AddDouble refuses a null pointer, a name that is already there and an empty name.
    EXPECT_FALSE(T.AddDouble(&d, "neu"));
    EXPECT_FALSE(T.AddDouble(&d, ""));
    EXPECT_EQ(T.IndexOf("gibtsnicht"), TSymTable1::NichtGefunden);
}

TEST(Abmessungen, TableWrapping)
{
    TAntriebSteuerung C;
    TAntriebAbm A1, A2;
    C.Stellungen = 181;
    for (int k = 1; k <= 181; ++k) {
        // 181 positions with a fraction in every value, so the table has to be wrapped over many
        // lines.
        C.Tabelle1.Lage[k] = 1000.0 / 3 + k;
        C.Tabelle1.Geschw[k] = k;
        C.Tabelle1.Beschl[k] = 0;
        C.blkdef[k] = k % 3;
    }
    TTextSchreiber S;
    const TAntriebsgesetz G = Gesetz(C, A1, A2, 1, 2, false, false);
    ASSERT_TRUE(AntriebBlockSchreiben(S, G));
    const auto &Z = S.Zeilen();
    ASSERT_GT(Z.size(), 10u);
    EXPECT_EQ(Z[1].substr(0, 6), "phia=[");
    // 1000/3 + 1 written with 15 significant digits.
    const std::string Wert = "334.333333333333";  // k = 1
    EXPECT_EQ(Z[1].substr(6, Wert.size()), Wert);
    std::size_t Tabellenzeilen = 0;
    for (std::size_t i = 1; i < Z.size() && Z[i].find("phipa=") != 0; ++i) {
        ++Tabellenzeilen;
        // No line goes past 60 characters by more than one value and its separator.
        EXPECT_LE(Z[i].size(), 61 + 17u) << Z[i];
        const char Ende = Z[i].back();
        EXPECT_TRUE(Ende == ',' || Ende == ']') << Z[i];
    }
    EXPECT_GT(Tabellenzeilen, 40u);

    // Reading the block back gives the same values.
    TAntriebSteuerung R;
    TAntriebAbm B1, B2;
    R.Stellungen = 181;
    TTextLeser L(Z);
    ASSERT_TRUE(AntriebBlockLesen(L, Gesetz(R, B1, B2, 1, 2, false, false)));
    for (int k = 1; k <= 181; ++k) {
        // The text keeps 15 digits: 334.333333333333 against 334.3333333333333 is a difference of
        // about 3e-13, inside 1e-12.
        ASSERT_NEAR(R.Tabelle1.Lage[k], C.Tabelle1.Lage[k], 1e-12);
        ASSERT_EQ(R.Tabelle1.Geschw[k], k);
        ASSERT_EQ(R.blkdef[k], k % 3);
    }
}

struct TabellenFall {
    const char *Name;
    const char *Text;
    bool Ok;
};

TEST(Abmessungen, TableSnippets)
{
    // With 3 positions a table needs exactly 3 values. Values, commas and "]" may sit on later
    // lines, and comments and blanks are allowed. "[" is required, empty elements and a "}" inside
    // the table fail, blkdef takes only whole numbers (signs allowed), text after "]" is ignored,
    // and a repeated table fails.
    const TabellenFall Faelle[] = {
        {"one line", "{ARR:0:\nphia=[1,2,3]\n}\n", true},
        {"values on the following lines", "{ARR:0:\nphia=[\n1,\n2,\n3]\n}\n", true},
        {"separators on their own lines", "{ARR:0:\nphia=[1\n,2\n,\n3\n]\n}\n", true},
        {"empty value continues", "{ARR:0:\nphia=\n[1,2,3]\n}\n", true},
        {"comment inside", "{ARR:0:\nphia=[1,\n# x\n2,3]\n}\n", true},
        {"blanks around values", "{ARR:0:\nphia=[ 1 , 2 ,3 ]\n}\n", true},
        {"too few", "{ARR:0:\nphia=[1,2]\n}\n", false},
        {"too many", "{ARR:0:\nphia=[1,2,3,4]\n}\n", false},
        {"no bracket", "{ARR:0:\nphia=1,2,3]\n}\n", false},
        {"bad element", "{ARR:0:\nphia=[1,x,3]\n}\n", false},
        {"empty element", "{ARR:0:\nphia=[1,,3]\n}\n", false},
        {"cut off in a table", "{ARR:0:\nphia=[1,2,\n", false},
        {"block end inside a table", "{ARR:0:\nphia=[1,2,\n}\n", false},
        {"integer table with a fraction", "{ARR:0:\nblkdef=[1,2.5,3]\n}\n", false},
        {"integer table", "{ARR:0:\nblkdef=[1,-2,+3]\n}\n", true},
        {"text after the closing bracket is ignored", "{ARR:0:\nphia=[1,2,3] Rest\n}\n", true},
        {"table twice", "{ARR:0:\nphia=[1,2,3]\nphia=[1,2,3]\n}\n", false},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Name);
        TAntriebSteuerung C;
        TAntriebAbm A1, A2;
        C.Stellungen = 3;
        TTextLeser L(Zeilen(F.Text));
        const bool Ok = AntriebBlockLesen(L, Gesetz(C, A1, A2, 1, 1, false, false));
        EXPECT_EQ(Ok, F.Ok);
        // Only snippets that name phia are checked for values.
        if (Ok && std::string(F.Text).find("phia") != std::string::npos) {
            EXPECT_EQ(C.Tabelle1.Lage[1], 1);
            EXPECT_EQ(C.Tabelle1.Lage[3], 3);
        }
    }
}

TEST(Abmessungen, InitCopyChanged)
{
    TAbmessungen A, B;
    A.DGB[2].r3 = 5;
    // Init resets every field to 0, except the bb flags, which become 1; the record starts
    // invalid.
    AbmessungenInit(A);
    EXPECT_EQ(A.DGB[2].r3, 0);
    EXPECT_EQ(A.DGB[6].bb, 1);
    EXPECT_EQ(A.Antrieb[2].bb, 1);
    EXPECT_FALSE(A.Gueltig);

    AbmessungenInit(B);
    // Without a second record nothing counts as changed, while two invalid records always differ.
    EXPECT_FALSE(AbmessungenChanged(A, nullptr));
    EXPECT_TRUE(AbmessungenChanged(A, &B));  // neither valid
    A.Gueltig = B.Gueltig = true;
    EXPECT_FALSE(AbmessungenChanged(A, &B));
    B.DGB[3].r3 = 1e-7;
    // 1e-7 counts as equal and 1e-5 as a change, so the tolerance lies between them.
    EXPECT_FALSE(AbmessungenChanged(A, &B));
    B.DGB[3].r3 = 1e-5;
    EXPECT_TRUE(AbmessungenChanged(A, &B));
    B.DGB[3].r3 = 0;
    B.Antrieb[2].y2P = 1;
    EXPECT_TRUE(AbmessungenChanged(A, &B));
    B.Antrieb[2].y2P = 0;
    B.DGB[6].bb = -1;
    EXPECT_TRUE(AbmessungenChanged(A, &B));

    // Copies from B into A, so A takes B's bb of -1.
    AbmessungenCopy(A, &B);
    EXPECT_EQ(A.DGB[6].bb, -1);
    EXPECT_FALSE(AbmessungenChanged(A, &B));
}

TEST(SymTable1, TableOfAConstRecordWritesButNeverReads)
{
    TDGBAbm Rec;
    Rec.r3 = 12.5;
    Rec.bb = -1;
    const TDGBAbm &Fest = Rec;
    TSymTable1 Lesbar, NurSchreiben;
    ASSERT_TRUE(Lesbar.InitDGB(2, &Rec));
    // The const record gives a table that can only write; it writes the same lines as the writable
    // one.
    ASSERT_TRUE(NurSchreiben.InitDGB(2, &Fest));
    TTextSchreiber A, B;
    ASSERT_TRUE(Lesbar.WriteBlock(A));
    ASSERT_TRUE(NurSchreiben.WriteBlock(B));
    EXPECT_EQ(A.Zeilen(), B.Zeilen());

    TTextLeser L(A.Zeilen());
    EXPECT_FALSE(NurSchreiben.ReadBlock(L));
    EXPECT_EQ(Rec.r3, 12.5);  // untouched, not even reset to the defaults
    EXPECT_EQ(Rec.bb, -1);
    TTextLeser L2(A.Zeilen());
    EXPECT_TRUE(Lesbar.ReadBlock(L2));
    EXPECT_EQ(Rec.r3, 12.5);
}

} // namespace
