/*
 * Holds an INI file as lines: a head before the first section, then sections of entries. Comments,
 * blank lines and other lines without '=' are kept raw, so Lines and UpdateFile write them back in
 * place. Section and key names match after blanks are trimmed and ASCII case is lowered, and the
 * first match wins.
 */
#include "shared/IniFile.h"

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return LowerAscii(TrimBlanks(a)) == LowerAscii(TrimBlanks(b));
}

} // namespace

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName))
{
    std::vector<std::string> lines;
    // An empty name or an unread file leaves an empty, unloaded object.
    if (FFileName.empty() || !ReadTextLines(FFileName, lines, IniFileBounds)) return;
    FLoaded = true;
    for (const std::string &line : lines) {
        const std::string_view t = TrimBlanks(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            FSections.push_back({std::string(TrimBlanks(t.substr(1, t.size() - 2))), {}});
            continue;
        }
        Entry e;
        const size_t eq = line.find('=');
        // Lines starting with ';' stay raw even when they contain '='.
        if (eq != std::string::npos && !t.empty() && t.front() != ';') {
            e.Key = std::string(TrimBlanks(std::string_view(line).substr(0, eq)));
            // The value is everything after the first '=', untrimmed: "a = b=c" gives key "a" and
            // value " b=c".
            e.Value = line.substr(eq + 1);
        } else {
            e.IsRaw = true;
            e.Raw = line;
        }
        // Before any section, the line goes to the head as it stands, whether or not it holds a
        // key.
        if (FSections.empty()) FHead.push_back(line);
        else FSections.back().Entries.push_back(std::move(e));
    }
}

TIniFile::Section *TIniFile::FindSection(std::string_view Name)
{
    for (Section &s : FSections)
        if (SameName(s.Name, Name)) return &s;
    return nullptr;
}

const TIniFile::Section *TIniFile::FindSection(std::string_view Name) const
{
    for (const Section &s : FSections)
        if (SameName(s.Name, Name)) return &s;
    return nullptr;
}

std::string TIniFile::ReadString(std::string_view SectionName, std::string_view Key, std::string_view Default) const
{
    if (const Section *s = FindSection(SectionName))
        for (const Entry &e : s->Entries)
            if (!e.IsRaw && SameName(e.Key, Key)) return e.Value;
    return std::string(Default);
}

bool TIniFile::ValueExists(std::string_view SectionName, std::string_view Key) const
{
    if (const Section *s = FindSection(SectionName))
        for (const Entry &e : s->Entries)
            if (!e.IsRaw && SameName(e.Key, Key)) return true;
    return false;
}

void TIniFile::WriteString(std::string_view SectionName, std::string_view Key, std::string_view Value)
{
    Section *s = FindSection(SectionName);
    if (!s) {
        // A missing section is appended at the end under the name as given.
        FSections.push_back({std::string(SectionName), {}});
        s = &FSections.back();
    }
    for (Entry &e : s->Entries)
        if (!e.IsRaw && SameName(e.Key, Key)) {
            // An existing key changes in place and keeps its position.
            e.Value = std::string(Value);
            return;
        }
    // New keys go after the last key, before trailing blank lines.
    auto pos = s->Entries.end();
    while (pos != s->Entries.begin() && (pos - 1)->IsRaw && TrimBlanks((pos - 1)->Raw).empty()) --pos;
    // With the entries key, blank, blank, the new key lands right after that key, so the blank
    // lines stay at the section's end.
    s->Entries.insert(pos, Entry{std::string(Key), std::string(Value), false, {}});
}

void TIniFile::EraseSection(std::string_view SectionName)
{
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (SameName(it->Name, SectionName)) {
            // Only the first section of that name is removed.
            FSections.erase(it);
            return;
        }
}

std::vector<std::string> TIniFile::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section &s : FSections) names.push_back(s.Name);
    return names;
}

std::vector<std::string> TIniFile::Lines() const
{
    std::vector<std::string> lines = FHead;
    for (const Section &s : FSections) {
        // Headers are rebuilt from the trimmed name, and entries as Key=Value without the original
        // spacing around the key.
        lines.push_back("[" + s.Name + "]");
        for (const Entry &e : s.Entries) lines.push_back(e.IsRaw ? e.Raw : e.Key + "=" + e.Value);
    }
    return lines;
}

bool TIniFile::UpdateFile() const
{
    if (FFileName.empty()) return false;
    return SaveTextLines(FFileName, Lines());
}
