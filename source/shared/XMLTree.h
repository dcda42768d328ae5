#pragma once
// Small XML element tree with a line-oriented reader and an indenting writer. It reads and
// writes the subset the settings file uses; its layout rules (one-line elements, "<name />",
// trimmed texts) are part of that file's format.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TXMLTag;

class EXMLException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TXMLBase {
public:
    virtual ~TXMLBase() = default;
    TXMLTag *Parent() const { return FParent; }
    virtual bool IsTag() const { return false; }

private:
    friend class TXMLItems;
    TXMLTag *FParent = nullptr;
};

class TXMLText : public TXMLBase {
public:
    explicit TXMLText(std::string AText = {}) : Text(std::move(AText)) {}
    std::string Text;
};

// Name/value pairs in the order names were first set; names compare without ASCII case.
class TXMLAttributes {
public:
    void Add(std::string_view Name, std::string_view Value);
    // Setting an existing name to "" removes the pair; a new name with "" is kept.
    void SetValue(std::string_view Name, std::string_view Value) { Add(Name, Value); }
    std::string GetValue(std::string_view Name) const;
    int IndexOf(std::string_view Name) const;
    bool Exists(std::string_view Name) const { return IndexOf(Name) >= 0; }
    void Clear() { FPairs.clear(); }
    int Count() const { return static_cast<int>(FPairs.size()); }
    const std::pair<std::string, std::string> &Pair(int i) const { return FPairs.at(i); }
    // Parses an attribute text: pairs split at blanks, so a value cannot hold a blank.
    void SetText(std::string_view Text);
    // name="value" with a trailing blank per pair; values entity-coded.
    std::string GetText() const;

private:
    std::vector<std::pair<std::string, std::string>> FPairs;
};

// Child nodes in document order; owns them.
class TXMLItems {
public:
    explicit TXMLItems(TXMLTag *Owner) : FOwner(Owner) {}
    TXMLItems(const TXMLItems &) = delete;
    TXMLItems &operator=(const TXMLItems &) = delete;

    int Add(std::unique_ptr<TXMLBase> Node);
    TXMLText *AddText(std::string_view Text);
    void Clear() { FNodes.clear(); }
    int Count() const { return static_cast<int>(FNodes.size()); }
    TXMLBase *Items(int i) const;
    // Detaches entry i and hands it over; nullptr when i is out of range.
    std::unique_ptr<TXMLBase> Delete(int i);
    int IndexOf(const TXMLBase *Node) const;
    int TagCount() const;
    // The n-th child element (elements only, from 0); nullptr when out of range.
    TXMLTag *Tags(int n) const;
    // First child element whose name equals Name without ASCII case; nullptr when missing.
    TXMLTag *FindTag(std::string_view Name) const;

private:
    TXMLTag *FOwner;
    std::vector<std::unique_ptr<TXMLBase>> FNodes;
};

class TXMLTag : public TXMLBase {
public:
    explicit TXMLTag(std::string AName = {}) : Name(std::move(AName)) {}
    // Creating with a parent appends the new element to the parent's items; the parent owns it.
    static TXMLTag *Create(TXMLTag *Parent, std::string_view Name = {});
    // Also adds one text child holding Text, even when Text is empty.
    static TXMLTag *Create(TXMLTag *Parent, std::string_view Name, std::string_view Text);

    bool IsTag() const override { return true; }
    // Concatenated texts of the direct text children.
    std::string Text() const;
    bool HasAttribute(std::string_view N) const { return Attributes.Exists(N); }
    std::string GetAttribute(std::string_view N) const { return Attributes.GetValue(N); }
    void SetAttribute(std::string_view N, std::string_view V) { Attributes.SetValue(N, V); }
    TXMLTag *AddTag(std::string_view Name) { return Create(this, Name); }

    std::string Name;
    TXMLAttributes Attributes;
    TXMLItems Items{this};
};

class TXMLParser {
public:
    // Parses the file into the children of Root. Throws EXMLException when the file cannot be
    // read or holds no "<?xml" line with content after it.
    bool LoadFromFile(const std::string &FileName, TXMLTag *Root);
    // Parses Text into Parent; the result tells whether the last step succeeded.
    bool ParseText(std::string Text, TXMLTag *Parent);
    // Writes Windows-1252 with CR LF through a temporary file; false when the save failed.
    bool SaveToFile(TXMLBase *Root, const std::string &FileName, bool Standalone, bool IncludeRoot);
    void WriteNode(TXMLBase *Node, std::vector<std::string> &Lines, bool IncludeSelf, int Indent);
    // The lines SaveToFile would write.
    std::vector<std::string> SaveToLines(TXMLBase *Root, bool Standalone, bool IncludeRoot);
};

// Position of the closing tag of Name in S (S starts after the start tag), or npos.
size_t FindClosingTag(std::string_view S, std::string_view Name);
