#pragma once
// Forms of a tree for comparing a tree with the same tree saved and read again. The file format
// joins its lines and trims them, so the texts of a saved tree may differ from the tree's own
// (texts side by side become one, blanks at the ends of a text on a line of its own are lost):
// the elements and attributes stay, and the texts reach a fixed point after one save. A name that
// begins with "!" or "?" (a comment or processing instruction read as an element) loses that
// character on every read: such trees are not compared.
#include <string>

#include "shared/TextCodec.h"
#include "shared/XMLTree.h"

// The text as a save keeps it: what Windows-1252 cannot hold is "?".
inline std::string FuzzGespeichert(const std::string &Text)
{
    return Cp1252ToUtf8(Utf8ToCp1252(Text));
}

inline bool FuzzXmlName(const std::string &Name)
{
    if (Name.empty() || FuzzGespeichert(Name) != Name) return false;
    for (char c : Name) {
        const auto u = static_cast<unsigned char>(c);
        const bool Ok = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
        if (!Ok) return false;
    }
    return true;
}

// Some element has a name that a save and a read may change.
inline bool FuzzXmlUnfest(const TXMLTag &Tag, bool Wurzel = true)
{
    if (!Wurzel && !FuzzXmlName(Tag.Name)) return true;
    for (int i = 0; i < Tag.Items.Count(); ++i) {
        const TXMLBase *N = Tag.Items.Items(i);
        if (N->IsTag() && FuzzXmlUnfest(*static_cast<const TXMLTag *>(N), false)) return true;
    }
    return false;
}

inline void FuzzXmlForm(const TXMLTag &Tag, std::string &Out, bool MitTexten, bool Gespeichert = false)
{
    Out += "<" + (Gespeichert ? FuzzGespeichert(Tag.Name) : Tag.Name);
    for (int i = 0; i < Tag.Attributes.Count(); ++i)
        Out += " " + Tag.Attributes.Pair(i).first + "=" + Tag.Attributes.Pair(i).second + "\x01";
    Out += ">";
    std::string Text;
    for (int i = 0; i < Tag.Items.Count(); ++i) {
        const TXMLBase *N = Tag.Items.Items(i);
        if (!N->IsTag()) {
            if (MitTexten) Text += static_cast<const TXMLText *>(N)->Text;
            continue;
        }
        if (!Text.empty()) Out += "[" + Text + "]";
        Text.clear();
        FuzzXmlForm(*static_cast<const TXMLTag *>(N), Out, MitTexten, Gespeichert);
    }
    if (!Text.empty()) Out += "[" + Text + "]";
    Out += "</>";
}

inline std::string FuzzXmlForm(const TXMLTag &Tag, bool MitTexten = true)
{
    std::string Out;
    FuzzXmlForm(Tag, Out, MitTexten);
    return Out;
}

// Elements and attributes as a save keeps them: what Windows-1252 cannot hold is "?".
inline std::string FuzzXmlElemente(const TXMLTag &Tag)
{
    std::string Out;
    FuzzXmlForm(Tag, Out, false, true);
    return FuzzGespeichert(Out);
}
