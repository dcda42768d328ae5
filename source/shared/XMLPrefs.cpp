/*
 * Keeps settings as items of category and name, each with a registered Default and a current
 * Value, and stores them in an XML tree under data/categories/<category>/<element>. Values travel
 * as TPrefVariant. GetValue converts the stored Value to the Default's type and falls back to the
 * Default when that conversion fails. LoadFromFile parses the file into the root and copies the
 * values of registered items. SaveToFile first reads the file again and merges what other programs
 * wrote, then writes every stored item into the tree and saves it. The Changed flag, set only by
 * SetValue outside registration, decides whose value wins in that merge.
 */
#include "shared/XMLPrefs.h"

#include "shared/FlEditCo.h"
#include "shared/XMLHelpers.h"
#include "shared/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <cerrno>

namespace {

// Accepts an optional sign, then either decimal digits or '$' with up to 8 hex digits. Blanks are
// allowed only around the whole text, so '- 5' fails.
bool TextToInteger(std::string_view s, int32_t &v)
{
    s = TrimBlanks(s);
    bool neg = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int64_t mag = 0;
    if (!s.empty() && s.front() == '$') {
        // Hexadecimal: 32 bits, "$FFFFFFFF" is -1.
        s.remove_prefix(1);
        if (s.empty() || s.size() > 8) return false;
        uint32_t u = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), u, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
        // The hex value is read as 32 bits and taken as signed: '$FFFFFFFF' is -1 and '-$FFFFFFFF'
        // is 1.
        const int64_t signedVal = static_cast<int32_t>(u);
        v = static_cast<int32_t>(neg ? -signedVal : signedVal);
        return !(neg && signedVal == std::numeric_limits<int32_t>::min());
    }
    // A digit must come first because from_chars would accept a second minus sign; without this
    // test '--5' would give 5.
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), mag, 10);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (neg) mag = -mag;
    // The range is checked after the sign is applied: '-2147483648' fits, '2147483648' does not.
    if (mag < std::numeric_limits<int32_t>::min() || mag > std::numeric_limits<int32_t>::max())
        return false;
    v = static_cast<int32_t>(mag);
    return true;
}

bool SameAsciiNoCase(std::string_view a, std::string_view b)
{
    return UpperAscii(a) == UpperAscii(b);
}

bool FileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates the folder and its missing parents.
bool MakeFolders(const std::string &dir)
{
    if (dir.empty()) return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Searches for the parent's slash from the second-to-last byte, so a trailing slash is
    // skipped: '/a/b/' gives the parent '/a'. The test slash > 0 stops the recursion at the root.
    const size_t slash = dir.find_last_of('/', dir.size() > 1 ? dir.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
    // EEXIST counts as success, so a folder that appears between the stat and the mkdir is not an
    // error; the mode 0777 is narrowed by the process umask.
    return ::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

} // namespace

// ---- variant

TPrefVariant TPrefVariant::Integer(int32_t v)
{
    TPrefVariant r;
    r.FType = pvInteger;
    r.FInt = v;
    return r;
}

TPrefVariant TPrefVariant::Double(double v)
{
    TPrefVariant r;
    r.FType = pvDouble;
    r.FDbl = v;
    return r;
}

TPrefVariant TPrefVariant::Boolean(bool v)
{
    TPrefVariant r;
    r.FType = pvBoolean;
    r.FInt = v ? 1 : 0;
    return r;
}

TPrefVariant TPrefVariant::Text(std::string_view v, int code)
{
    TPrefVariant r;
    // Codes other than pvOleStr and pvString256 become pvString.
    r.FType = (code == pvOleStr || code == pvString256) ? code : pvString;
    r.FStr = std::string(v);
    return r;
}

TPrefVariant TPrefVariant::Constant(int64_t v)
{
    TPrefVariant r;
    // The type follows the value: 200 is pvByte, 300 is pvWord and 70000 is pvInteger. Values
    // beyond 32 bits are clamped to the int32 range.
    r.FType = (v >= 0 && v <= 255) ? pvByte : (v >= 256 && v <= 65535) ? pvWord : pvInteger;
    if (r.FType == pvInteger) {
        v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    }
    r.FInt = v;
    return r;
}

bool TPrefVariant::ToInteger(int32_t &v) const
{
    switch (FType) {
    case pvInteger:
    case pvByte:
    case pvWord:
    case pvBoolean:
        v = static_cast<int32_t>(FInt);
        return true;
    case pvDouble: {
        if (!std::isfinite(FDbl)) return false;
        // Rounds to the nearest integer with halves away from zero, so 2.5 gives 3. NaN,
        // infinities and values outside int32 fail.
        const double r = std::round(FDbl);
        if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return false;
        v = static_cast<int32_t>(r);
        return true;
    }
    case pvOleStr:
    case pvString256:
    case pvString:
        return TextToInteger(FStr, v);
    default:
        return false;
    }
}

bool TPrefVariant::ToDouble(double &v) const
{
    switch (FType) {
    case pvInteger:
    case pvByte:
    case pvWord:
    case pvBoolean:
        v = static_cast<double>(FInt);
        return true;
    case pvDouble:
        v = FDbl;
        return true;
    case pvOleStr:
    case pvString256:
    case pvString:
        return StrToFlt(FStr, v);
    default:
        return false;
    }
}

bool TPrefVariant::ToBoolean(bool &v) const
{
    switch (FType) {
    case pvInteger:
    case pvByte:
    case pvWord:
    case pvBoolean:
        v = FInt != 0;
        return true;
    case pvDouble:
        v = FDbl != 0.0;
        return true;
    case pvOleStr:
    case pvString256:
    case pvString: {
        // 'true' and ' FALSE ' are accepted in any ASCII case. Any other text counts as true when
        // it is a non-zero integer, so '$0' is false.
        const std::string_view s = TrimBlanks(FStr);
        if (SameAsciiNoCase(s, "True")) { v = true; return true; }
        if (SameAsciiNoCase(s, "False")) { v = false; return true; }
        int32_t i = 0;
        if (!TextToInteger(s, i)) return false;
        v = i != 0;
        return true;
    }
    default:
        return false;
    }
}

std::string TPrefVariant::ToText() const
{
    char buf[64];
    switch (FType) {
    case pvInteger:
    case pvByte:
    case pvWord: {
        const auto r = std::to_chars(buf, buf + sizeof buf, FInt);
        return std::string(buf, r.ptr);
    }
    case pvDouble: {
        // to_chars without a format gives the shortest text that reads back as the same double,
        // for example '0.1'.
        const auto r = std::to_chars(buf, buf + sizeof buf, FDbl);
        return std::string(buf, r.ptr);
    }
    case pvBoolean:
        return FInt ? "True" : "False";
    case pvOleStr:
    case pvString256:
    case pvString:
        return FStr;
    default:
        return {};
    }
}

bool TPrefVariant::operator==(const TPrefVariant &o) const
{
    // Type and text must both match, so Integer 1 and Boolean true differ, and SetValue marks a
    // type change as Changed.
    return FType == o.FType && ToText() == o.ToText();
}

// ---- item

TPreferenceItem::TPreferenceItem(std::string cat, std::string name, bool notStored)
    : Category(std::move(cat)), Name(std::move(name)), NotStored(notStored)
{
}

void TPreferenceItem::AssignValue(const TPrefVariant &v)
{
    Value = v;
    // The Default takes the value's type whenever the two types differ. This is how
    // RegisterDefault fixes an item's type, and GetValue later converts by that type.
    if (v.VarType() != Default.VarType()) Default = v;
}

void TPreferenceItem::LoadFromTag(const TXMLTag *tag)
{
    const TXMLTag *v = tag ? tag->Items.FindTag("Value") : nullptr;
    // The value is kept as text, and it gets the Default's type only when GetValue converts it. A
    // missing tag or Value child gives an empty text.
    Value = TPrefVariant::Text(v ? v->Text() : std::string());
}

void TPreferenceItem::SaveToTag(TXMLTag *categoryTag) const
{
    if (!categoryTag) return;
    TXMLTag *e = categoryTag->Items.FindTag(Name);
    if (!e) e = categoryTag->AddTag(Name);
    // Old children are dropped first, so each save writes exactly one Default, one Value and one
    // VarType child.
    e->Items.Clear();
    TXMLTag::Create(e, "Default", Default.ToText());
    TXMLTag::Create(e, "Value", Value.ToText());
    TXMLTag::Create(e, "VarType", std::to_string(Default.VarType()));
}

// ---- store

TCustomXMLPreferences::TCustomXMLPreferences() : FRoot(std::make_unique<TXMLTag>("data")) {}

TCustomXMLPreferences::~TCustomXMLPreferences() = default;

TPreferenceItem *TCustomXMLPreferences::FindItem(std::string_view cat, std::string_view name) const
{
    // Matches both names exactly, with case; the first matching item wins.
    for (const auto &i : FItems)
        if (i->Category == cat && i->Name == name) return i.get();
    return nullptr;
}

namespace {
// The stored item whose element in the file this is. Elements are found without ASCII case, so
// "Isocalc/Priority" in a file is the element of "IsoCalc/Priority": taking it as an item of its
// own would save its empty values over that element.
TPreferenceItem *FindStored(const std::vector<std::unique_ptr<TPreferenceItem>> &items,
                            std::string_view cat, std::string_view name)
{
    // The exact match is tried first, so that among items differing only in case the right one is
    // taken.
    for (const auto &i : items)
        if (!i->NotStored && i->Category == cat && i->Name == name) return i.get();
    for (const auto &i : items)
        if (!i->NotStored && XmlSameText(i->Category, cat) && XmlSameText(i->Name, name)) return i.get();
    return nullptr;
}
} // namespace

void TCustomXMLPreferences::AddItem(std::unique_ptr<TPreferenceItem> item)
{
    if (!item) return;
    FItems.push_back(std::move(item));
    // The category list is rebuilt on every add, keeping the order in which categories first
    // appear.
    RebuildCategories();
}

void TCustomXMLPreferences::RebuildCategories()
{
    FCategories.clear();
    for (const auto &i : FItems) {
        bool known = false;
        for (const auto &c : FCategories) known = known || c == i->Category;
        if (!known) FCategories.push_back(i->Category);
    }
}

std::vector<TPreferenceItem *> TCustomXMLPreferences::GetCategoryItems(std::string_view cat) const
{
    std::vector<TPreferenceItem *> r;
    for (const auto &i : FItems)
        if (i->Category == cat) r.push_back(i.get());
    return r;
}

TPrefVariant TCustomXMLPreferences::GetValue(std::string_view cat, std::string_view name) const
{
    const TPreferenceItem *it = FindItem(cat, name);
    // An unknown item gives Constant(0), which is a pvByte zero.
    if (!it) return TPrefVariant::Constant(0);
    // For example, a default Integer 5 with the stored text '$10' gives 16, and with 'abc' it
    // gives the default 5.
    switch (it->Default.VarType()) {
    case pvInteger:
    case pvByte:
    case pvWord: {
        int32_t v = 0;
        return it->Value.ToInteger(v) ? TPrefVariant::Integer(v) : it->Default;
    }
    case pvDouble: {
        double v = 0;
        return it->Value.ToDouble(v) ? TPrefVariant::Double(v) : it->Default;
    }
    case pvOleStr:
    case pvString256:
    case pvString:
        // Text conversion never fails, and the result keeps the Default's text type.
        return TPrefVariant::Text(it->Value.ToText(), it->Default.VarType());
    case pvBoolean: {
        bool v = false;
        return it->Value.ToBoolean(v) ? TPrefVariant::Boolean(v) : it->Default;
    }
    default:
        return it->Default;
    }
}

void TCustomXMLPreferences::SetValue(std::string_view cat, std::string_view name, const TPrefVariant &v)
{
    TPreferenceItem *it = FindItem(cat, name);
    if (!it) {
        auto n = std::make_unique<TPreferenceItem>(std::string(cat), std::string(name), false);
        n->Default = v;
        n->Value = v;
        // A new item made outside registration counts as changed at once.
        n->Changed = !FRegistering;
        AddItem(std::move(n));
        return;
    }
    // Only a real change outside registration sets Changed. It is not cleared here, even when the
    // old value is set back.
    if (!FRegistering && !(it->Value == v)) it->Changed = true;
    it->AssignValue(v);
}

void TCustomXMLPreferences::RegisterDefault(std::string_view cat, std::string_view name,
                                            const TPrefVariant &v, bool notStored)
{
    // The flag keeps the SetValue below from marking the default as a user change.
    FRegistering = true;
    if (!FindItem(cat, name))
        AddItem(std::make_unique<TPreferenceItem>(std::string(cat), std::string(name), notStored));
    SetValue(cat, name, v);
    FRegistering = false;
}

int32_t TCustomXMLPreferences::GetInteger(std::string_view c, std::string_view n, int32_t fallback) const
{
    int32_t v = 0;
    return GetValue(c, n).ToInteger(v) ? v : fallback;
}

double TCustomXMLPreferences::GetDouble(std::string_view c, std::string_view n, double fallback) const
{
    double v = 0;
    return GetValue(c, n).ToDouble(v) ? v : fallback;
}

bool TCustomXMLPreferences::GetBoolean(std::string_view c, std::string_view n, bool fallback) const
{
    bool v = false;
    return GetValue(c, n).ToBoolean(v) ? v : fallback;
}

std::string TCustomXMLPreferences::GetText(std::string_view c, std::string_view n) const
{
    return GetValue(c, n).ToText();
}

void TCustomXMLPreferences::SetInteger(std::string_view c, std::string_view n, int32_t v)
{
    SetValue(c, n, TPrefVariant::Integer(v));
}

void TCustomXMLPreferences::SetDouble(std::string_view c, std::string_view n, double v)
{
    SetValue(c, n, TPrefVariant::Double(v));
}

void TCustomXMLPreferences::SetBoolean(std::string_view c, std::string_view n, bool v)
{
    SetValue(c, n, TPrefVariant::Boolean(v));
}

void TCustomXMLPreferences::SetText(std::string_view c, std::string_view n, std::string_view v)
{
    SetValue(c, n, TPrefVariant::Text(v));
}

void TCustomXMLPreferences::ReadCategories()
{
    FCategoriesTag = FRoot->Items.FindTag("categories");
    if (!FCategoriesTag) FCategoriesTag = FRoot->AddTag("categories");
    for (int c = 0; c < FCategoriesTag->Items.TagCount(); ++c) {
        const TXMLTag *cat = FCategoriesTag->Items.Tags(c);
        for (int e = 0; e < cat->Items.TagCount(); ++e) {
            const TXMLTag *el = cat->Items.Tags(e);
            // The lookup is exact first. An element that differs only in case from a stored item
            // is matched by FindStored and is neither loaded nor added.
            TPreferenceItem *it = FindItem(cat->Name, el->Name);
            if (it && !it->NotStored) {
                it->LoadFromTag(el);
                // Values just read from disk are not user changes.
                it->Changed = false;
            } else if (!FindStored(FItems, cat->Name, el->Name)) {
                // Not registered here: the entry stays in the file, without its values.
                AddItem(std::make_unique<TPreferenceItem>(cat->Name, el->Name, false));
            }
        }
    }
}

void TCustomXMLPreferences::LoadFromFile(const std::string &fileName)
{
    FFileName = fileName;
    // A missing file leaves the tree and the values as they are, but the name is kept for the next
    // save.
    if (!FileExists(fileName)) return;
    FRoot.reset();
    FCategoriesTag = nullptr;
    try {
        TXMLTag container;
        FParser.LoadFromFile(fileName, &container);
        if (TXMLTag *data = container.Items.FindTag("data")) {
            // The data element is taken out of the container, which would otherwise free it at the
            // end of the block, and the root then owns it.
            std::unique_ptr<TXMLBase> node = container.Items.Delete(container.Items.IndexOf(data));
            FRoot.reset(static_cast<TXMLTag *>(node.release()));
        }
    } catch (const std::exception &) {
    }
    // A failed parse or a file without a data element gives an empty root, so the store stays
    // usable.
    if (!FRoot) FRoot = std::make_unique<TXMLTag>("data");
    FRoot->Name = "data";
    try {
        ReadCategories();
    } catch (const std::exception &) {
    }
    // Runs after every load that reached the parse, so an override can look up its tags again in
    // the new root.
    SectionsChanged();
}

void TCustomXMLPreferences::MergeForeign(TXMLTag *diskRoot)
{
    const TXMLTag *cats = diskRoot->Items.FindTag("categories");
    if (!cats) return;
    for (int c = 0; c < cats->Items.TagCount(); ++c) {
        const TXMLTag *cat = cats->Items.Tags(c);
        for (int e = 0; e < cat->Items.TagCount(); ++e) {
            const TXMLTag *el = cat->Items.Tags(e);
            TPreferenceItem *it = FindStored(FItems, cat->Name, el->Name);
            if (it) {
                // What another program saved meanwhile wins over values this one left alone.
                if (!it->Changed && it->Default.VarType() != pvEmpty) it->LoadFromTag(el);
            } else {
                // An element written by another program gets an item here, so BuildTree writes an
                // entry for it into this tree.
                AddItem(std::make_unique<TPreferenceItem>(cat->Name, el->Name, false));
            }
        }
    }
}

void TCustomXMLPreferences::BuildTree()
{
    if (!FRoot) FRoot = std::make_unique<TXMLTag>("data");
    // The cached categories tag is looked up again when it is unset or no longer a child of the
    // current root.
    if (!FCategoriesTag || FCategoriesTag->Parent() != FRoot.get()) {
        FCategoriesTag = FRoot->Items.FindTag("categories");
        if (!FCategoriesTag) FCategoriesTag = FRoot->AddTag("categories");
    }
    for (const std::string &cat : FCategories) {
        TXMLTag *ct = FCategoriesTag->Items.FindTag(cat);
        if (!ct) ct = FCategoriesTag->AddTag(cat);
        for (const TPreferenceItem *it : GetCategoryItems(cat)) {
            // NotStored items live only in memory; their elements in the tree are neither written
            // nor removed.
            if (it->NotStored) continue;
            try {
                // A failing item is skipped, so one bad value does not stop the save.
                it->SaveToTag(ct);
            } catch (const std::exception &) {
            }
        }
    }
}

std::vector<std::string> TCustomXMLPreferences::SaveToLines()
{
    BuildTree();
    // Builds the tree from memory only; unlike SaveToFile, it does not merge the file on disk
    // first.
    return FParser.SaveToLines(FRoot.get(), true, true);
}

bool TCustomXMLPreferences::SaveToFile(const std::string &fileName)
{
    if (!fileName.empty()) FFileName = fileName;
    if (FFileName.empty()) return false;
    try {
        // The merge must come before BuildTree: it loads the values other programs saved into the
        // unchanged items, and BuildTree then writes them back.
        if (FileExists(FFileName)) {
            TXMLTag container;
            try {
                // An unreadable file just means that nothing is merged.
                FParser.LoadFromFile(FFileName, &container);
            } catch (const std::exception &) {
            }
            if (TXMLTag *disk = container.Items.FindTag("data")) MergeForeign(disk);
        }
        BuildTree();
        const size_t slash = FFileName.rfind('/');
        // The folder of the file and its parents are created first; a file name at the root or
        // without a folder needs none.
        if (slash != std::string::npos && slash > 0 && !MakeFolders(FFileName.substr(0, slash)))
            return false;
        return FParser.SaveToFile(FRoot.get(), FFileName, true, true);
    } catch (const std::exception &) {
        return false;
    }
}
