#pragma once
// Settings store: typed settings addressed by category and name, each with a registered
// default, kept in an XML tree and a settings file. Errors of reading and writing the file
// are swallowed: the store then keeps its defaults.
#include "shared/XMLTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Type codes of a settings value, written in decimal to the file.
enum TPrefVarType : int {
    pvEmpty = 0,
    pvInteger = 3,   // 32-bit signed, every integer set at run time
    pvDouble = 5,
    pvOleStr = 8,
    pvString256 = 256,
    pvString = 258,  // every text the programs register or set
    pvBoolean = 11,
    pvByte = 17,     // integer default registered from a constant in 0 ... 255
    pvWord = 18,     // integer default registered from a constant in 256 ... 65535
};

// A value tagged with its type code.
//
// Conversions (one rule each, pinned by tests):
// - text -> integer: blanks around, optional sign, decimal digits, or "$" + hex digits;
//   within 32 bits. "2.5", "", "abc" fail.
// - text -> Boolean: "True"/"False" in any case, or an integer text (0 false, else true).
//   "", "ja" fail.
// - text -> double: StrToFlt ("." or ",").
// - integer -> text: decimal; double -> text: shortest round-trip form with "."; Boolean ->
//   "True"/"False"; empty -> "".
// - double -> integer: rounded half away from zero, fails outside 32 bits; Boolean ->
//   integer 1/0; integer/double -> Boolean: non-zero is true.
// - empty converts to nothing but text ("").
class TPrefVariant {
public:
    TPrefVariant() = default;
    static TPrefVariant Empty() { return {}; }
    static TPrefVariant Integer(int32_t V);
    static TPrefVariant Double(double V);
    static TPrefVariant Boolean(bool V);
    static TPrefVariant Text(std::string_view V, int Code = pvString);
    // An integer constant as registered: code 17 for 0 ... 255, 18 for 256 ... 65535, else 3.
    static TPrefVariant Constant(int64_t V);

    int VarType() const { return FType; }
    bool IsEmpty() const { return FType == pvEmpty; }
    bool IsText() const { return FType == pvOleStr || FType == pvString256 || FType == pvString; }

    bool ToInteger(int32_t &V) const;
    bool ToDouble(double &V) const;
    bool ToBoolean(bool &V) const;
    std::string ToText() const;

    // Same type code and same text form.
    bool operator==(const TPrefVariant &O) const;

private:
    int FType = pvEmpty;
    int64_t FInt = 0;
    double FDbl = 0.0;
    std::string FStr;
};

class TPreferenceItem {
public:
    TPreferenceItem(std::string ACategory, std::string AName, bool ANotStored);
    // Value := V; a V of another type code than Default also becomes the Default.
    void AssignValue(const TPrefVariant &V);
    // Value := text of Tag's child "Value" ("" when missing).
    void LoadFromTag(const TXMLTag *Tag);
    // Finds or appends the item's element below CategoryTag and writes Default, Value, VarType.
    void SaveToTag(TXMLTag *CategoryTag) const;

    std::string Category, Name;
    TPrefVariant Default, Value;
    bool NotStored = false;
    // Set at run time after registration; such values win over the file on save.
    bool Changed = false;
};

class TCustomXMLPreferences {
public:
    TCustomXMLPreferences();
    virtual ~TCustomXMLPreferences();
    TCustomXMLPreferences(const TCustomXMLPreferences &) = delete;
    TCustomXMLPreferences &operator=(const TCustomXMLPreferences &) = delete;

    // Never throws. A missing file keeps defaults and tree; a foreign or broken one gives an
    // empty tree.
    virtual void LoadFromFile(const std::string &FileName);
    // "" means the remembered name. Creates the folder, re-reads the file to keep what another
    // program saved meanwhile, writes through a temporary file. False when nothing was written.
    bool SaveToFile(const std::string &FileName = {});

    // By the type code of the default: 3/17/18 integer, 5 double, text, 11 Boolean, else the
    // default itself; a value that does not convert gives the default; a missing item
    // Integer 0 with code 17.
    TPrefVariant GetValue(std::string_view Category, std::string_view Name) const;
    // A missing item is created (stored) with Default = Value = V.
    void SetValue(std::string_view Category, std::string_view Name, const TPrefVariant &V);

    // Typed shortcuts: the value converted, or Fallback when it does not convert.
    int32_t GetInteger(std::string_view Category, std::string_view Name, int32_t Fallback = 0) const;
    double GetDouble(std::string_view Category, std::string_view Name, double Fallback = 0.0) const;
    bool GetBoolean(std::string_view Category, std::string_view Name, bool Fallback = false) const;
    std::string GetText(std::string_view Category, std::string_view Name) const;
    void SetInteger(std::string_view Category, std::string_view Name, int32_t V);
    void SetDouble(std::string_view Category, std::string_view Name, double V);
    void SetBoolean(std::string_view Category, std::string_view Name, bool V);
    void SetText(std::string_view Category, std::string_view Name, std::string_view V);

    // Registration: creates the item (NotStored as given) unless it exists, then SetValue;
    // not counted as a change.
    void RegisterDefault(std::string_view Category, std::string_view Name, const TPrefVariant &V,
                         bool NotStored = false);

    TPreferenceItem *FindItem(std::string_view Category, std::string_view Name) const;
    void AddItem(std::unique_ptr<TPreferenceItem> Item);
    std::vector<TPreferenceItem *> GetCategoryItems(std::string_view Category) const;
    const std::vector<std::string> &Categories() const { return FCategories; }
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TPreferenceItem *Item(int i) const { return FItems.at(i).get(); }

    TXMLTag *Root() const { return FRoot.get(); }
    TXMLTag *CategoriesTag() const { return FCategoriesTag; }
    const std::string &FileName() const { return FFileName; }
    // The lines the next save would write (without re-reading the file).
    std::vector<std::string> SaveToLines();

protected:
    // Hook after a load and before a save merge: the descendant rebinds its section elements.
    virtual void SectionsChanged() {}
    // Takes what this program does not own from the tree just read from disk.
    virtual void MergeForeign(TXMLTag *DiskRoot);
    void BuildTree();
    void ReadCategories();

    std::unique_ptr<TXMLTag> FRoot;
    TXMLTag *FCategoriesTag = nullptr;
    std::string FFileName;
    TXMLParser FParser;

private:
    void RebuildCategories();
    std::vector<std::unique_ptr<TPreferenceItem>> FItems;
    std::vector<std::string> FCategories;
    bool FRegistering = false;
};
