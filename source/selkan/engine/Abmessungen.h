#pragma once
// Geometry of a linkage (drive records and group records) and the named-parameter blocks in
// which the document file stores it together with the drive motion.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/ModellKonstanten.h"

class TTextLeser;
class TTextSchreiber;

// The drive (or, as the second record, the second crank of drive type 6).
struct TAntriebAbm {
    double xA0 = 0, yA0 = 0;
    double xH0 = 0, yH0 = 0;
    double xM0 = 0, yM0 = 0;
    double r2 = 0;
    double rh = 0;
    double e2 = 0;
    double gamma2 = 0;
    double delta = 0;
    double x2H = 0, y2H = 0;
    double x2P = 0, y2P = 0;
    int32_t bb = 1;
};

struct TDGBAbm {
    double xB0 = 0, yB0 = 0;
    double e4 = 0;
    double gamma4 = 0;
    double r3 = 0;
    double r4 = 0;
    double x3K = 0, y3K = 0;
    double x4D = 0, y4D = 0;
    double w3K = 0, w4D = 0;
    int32_t bb = 1;
};

// The structure the dimensions belong to is the document's: callers that need it pass it along.
struct TAbmessungen {
    RangeArray<TAntriebAbm, 1, 2> Antrieb;
    RangeArray<TDGBAbm, 1, MaxDGB> DGB;
    bool Gueltig = false;
};

void AbmessungenInit(TAbmessungen &D);
void AbmessungenCopy(TAbmessungen &Dest, const TAbmessungen *Src);
bool AbmessungenChanged(const TAbmessungen &A, const TAbmessungen *B);

// Kinds of block entries.
enum TSymArt : int32_t { SymDouble = 1, SymInteger = 2, SymFlag = 3, SymDoubleTable = 4, SymIntegerTable = 5 };

struct TSymEntry1 {
    const void *Ref = nullptr;  // the bound value, read by the writer
    void *Ziel = nullptr;       // the same value when the table may read into it, else nullptr
    int32_t Art = 0;
    std::string Name;
    bool Gelesen = false;
};

// Binds parameter names to the fields of one block and reads or writes that block.
class TSymTable1 {
public:
    static constexpr int NichtGefunden = -1;

    TSymTable1() = default;

    const std::string &BlockCode() const { return Code_; }
    int Count() const { return Count_; }
    int Number() const { return Number_; }
    const std::vector<TSymEntry1> &Entries() const { return Entries_; }

    void SetBlockCode(int Kind);  // 0 "DGB", 1 … 6 drive codes, else "XXX"
    void SetCount(int n);         // clamped into 1 … 181
    void SetNumber(int n);        // below 0 → 0

    // Entries bound to values the table may read into, or (const) to values it only writes.
    bool AddDouble(double *Ref, std::string_view Name);
    bool AddInteger(int32_t *Ref, std::string_view Name);
    bool AddFlag(int32_t *Ref, std::string_view Name);
    bool AddDoubleTable(TGstDoubles *Ref, std::string_view Name);
    bool AddIntegerTable(TGstInts *Ref, std::string_view Name);
    bool AddDouble(const double *Ref, std::string_view Name);
    bool AddInteger(const int32_t *Ref, std::string_view Name);
    bool AddFlag(const int32_t *Ref, std::string_view Name);
    bool AddDoubleTable(const TGstDoubles *Ref, std::string_view Name);
    bool AddIntegerTable(const TGstInts *Ref, std::string_view Name);
    bool AddDouble(std::nullptr_t, std::string_view) { return false; }  // no reference, no entry
    int IndexOf(std::string_view Name) const;

    // False at once when an entry is bound to a value the table may not read into.
    bool ReadBlock(TTextLeser &F);
    bool WriteBlock(TTextSchreiber &F) const;

    // Group block of group Nummer; False with Fehler set when an entry cannot be added.
    bool InitDGB(int Nummer, TDGBAbm *Rec, std::string *Fehler = nullptr);
    bool InitDGB(int Nummer, const TDGBAbm *Rec, std::string *Fehler = nullptr);
    bool InitDGB(int Nummer, std::nullptr_t, std::string *Fehler = nullptr)
    {
        return InitDGB(Nummer, static_cast<TDGBAbm *>(nullptr), Fehler);
    }
    // Drive block of the law; False with Fehler set when an entry cannot be added.
    bool InitAntr(const TAntriebsgesetz &Gesetz, std::string *Fehler = nullptr);
    bool InitAntr(const TAntriebsgesetzLesen &Gesetz, std::string *Fehler = nullptr);

private:
    bool Add(const void *Ref, void *Ziel, int32_t Art, std::string_view Name);
    template <class Abm>
    bool DGBAufbauen(int Nummer, Abm *Rec, std::string *Fehler);
    template <class Gesetz>
    bool AntrAufbauen(const Gesetz &G, std::string *Fehler);

    std::string Code_ = "XXX";
    std::vector<TSymEntry1> Entries_;
    int Count_ = 1;
    int Number_ = 0;
};

// The message texts of the block builders (a programming error, reported to the caller).
extern const char *const InitDGBFehlerText;
extern const char *const InitAntrFehlerText;

// Build a table, read or write one block. False without a record, a group number below 1, a
// drive type 0, or when the table cannot be built (Fehler then holds the message text).
bool DGBBlockLesen(TTextLeser &F, TDGBAbm *Rec, int Nummer, std::string *Fehler = nullptr);
bool DGBBlockSchreiben(TTextSchreiber &F, const TDGBAbm *Rec, int Nummer, std::string *Fehler = nullptr);
bool AntriebBlockLesen(TTextLeser &F, const TAntriebsgesetz &Gesetz, std::string *Fehler = nullptr);
bool AntriebBlockSchreiben(TTextSchreiber &F, const TAntriebsgesetzLesen &Gesetz, std::string *Fehler = nullptr);
bool AntriebBlockSchreiben(TTextSchreiber &F, const TAntriebsgesetz &Gesetz, std::string *Fehler = nullptr);
