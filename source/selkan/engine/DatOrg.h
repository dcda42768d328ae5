#pragma once
// Named dimension parameters bound to the fields of one drive or group record, with text
// conversion, units and range codes, and the lists of parameters per drive kind and group type.
// The objects point into the record they were built for: a list is built on the dialog's own
// record copy and is never copied.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "selkan/engine/Abmessungen.h"

// Kind byte: high nibble the unit, low nibble the range code.
constexpr uint8_t DatOrgMM = 0x10;
constexpr uint8_t DatOrgGrad = 0x20;
enum TDatOrgBereich : uint8_t {
    BereichPositiv = 1,   // > 0
    BereichEins = 2,      // +1 or −1
    Bereich360 = 3,       // 0 ≤ v < 360
    Bereich180 = 4,       // 0 ≤ v < 180
    BereichNichtNeg = 5,  // ≥ 0
};

class TDatOrgObj {
public:
    TDatOrgObj(int Nummer, std::string_view Name, uint8_t Art);
    virtual ~TDatOrgObj() = default;
    TDatOrgObj(const TDatOrgObj &) = delete;
    TDatOrgObj &operator=(const TDatOrgObj &) = delete;

    virtual std::string AsText() const { return {}; }
    virtual bool SetAsText(std::string_view) { return false; }
    virtual double Wert() const { return 0; }

    int Nummer() const { return FNummer; }
    const std::string &Name() const { return FName; }
    uint8_t Art() const { return FArt; }
    int Bereich() const { return FArt & 0x0F; }
    // "mm", "Grad" or "".
    std::string EinheitText() const;

private:
    int FNummer;
    std::string FName;
    uint8_t FArt;
};

class TDatOrgObj_Int : public TDatOrgObj {
public:
    TDatOrgObj_Int(int32_t *Ref, int Nummer, std::string_view Name, uint8_t Art);
    std::string AsText() const override;
    bool SetAsText(std::string_view Text) override;
    double Wert() const override { return double(*FRef); }

private:
    int32_t *FRef;
};

// "." is the only decimal separator, whatever the locale.
class TDatOrgObj_Double : public TDatOrgObj {
public:
    TDatOrgObj_Double(double *Ref, int Nummer, std::string_view Name, uint8_t Art);
    std::string AsText() const override;
    bool SetAsText(std::string_view Text) override;
    double Wert() const override { return *FRef; }

private:
    double *FRef;
};

class TDatOrgList {
public:
    TDatOrgList() = default;
    virtual ~TDatOrgList() = default;
    TDatOrgList(const TDatOrgList &) = delete;
    TDatOrgList &operator=(const TDatOrgList &) = delete;

    void Add(std::unique_ptr<TDatOrgObj> Obj) { FItems.push_back(std::move(Obj)); }
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    // 1 … Count, nullptr outside.
    TDatOrgObj *Items(int i) const;

protected:
    void AddDouble(double *Ref, int Nummer, std::string_view Name, uint8_t Art);
    void AddInt(int32_t *Ref, int Nummer, std::string_view Name, uint8_t Art);

private:
    std::vector<std::unique_ptr<TDatOrgObj>> FItems;
};

// Flags: bit 0 with point H, bit 1 with the second crank of drive type 6 (held in xH0, yH0, rh of
// the combined record).
class TDatOrgList_Antr : public TDatOrgList {
public:
    int Art = 1;
    int Flags = 0;
    TAntriebAbm *Rec = nullptr;
    void Build();
};

class TDatOrgList_DGB : public TDatOrgList {
public:
    int Typ = 1;
    TDGBAbm *Rec = nullptr;
    void SetNummer(int n);
    void SetAntrieb(int Antrieb);
    int Nummer() const { return FNummer; }
    char GestellBuchstabe() const { return FL; }
    int KoppelGlied() const { return FK; }
    int SchwingeGlied() const { return FS; }
    void Build();

private:
    int FNummer = 1;
    int FAntrieb = 1;
    char FL = 'B';
    int FK = 3, FS = 4;
};

// Whether v keeps the range code (Gruppe: the group dialog also checks code 5).
bool DatOrgImBereich(int Bereich, double v, bool Gruppe);
// Index (1 …) of the first parameter outside its range, 0 when all keep theirs.
int DatOrgBereichPruefen(const TDatOrgList &L, bool Gruppe);
// "Der Wertebereich für "L2" wurde nicht eingehalten."
std::string DatOrgBereichMeldung(const TDatOrgObj &P);
// The range hint under the grid.
std::string DatOrgBereichHinweis(const TDatOrgObj &P, bool Gruppe);
// The second hint of the group dialog.
std::string DatOrgZweiterHinweis(const TDatOrgObj &P, const TDatOrgList_DGB &L);
