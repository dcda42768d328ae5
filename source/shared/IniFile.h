#pragma once
// A small INI file: "[Section]" lines and "Key=Value" lines, names compared without regard to
// ASCII case. Read as UTF-8 or Windows-1252, written as Windows-1252 with CR LF through a
// temporary file, so a failed save keeps the previous file.
#include "shared/SafeFile.h"

#include <string>
#include <string_view>
#include <vector>

// The programs keep a few short histories in it (a few kB); a file far beyond that is none.
inline constexpr TTextBounds IniFileBounds{size_t(1) << 20, size_t(64) << 10, size_t(64) << 10};

class TIniFile {
public:
    // Reads the file; a missing, unreadable or oversized file gives an empty one.
    explicit TIniFile(std::string FileName);

    const std::string &FileName() const { return FFileName; }
    bool Loaded() const { return FLoaded; }

    std::string ReadString(std::string_view Section, std::string_view Key, std::string_view Default = {}) const;
    bool ValueExists(std::string_view Section, std::string_view Key) const;
    void WriteString(std::string_view Section, std::string_view Key, std::string_view Value);
    void EraseSection(std::string_view Section);
    std::vector<std::string> SectionNames() const;

    // Writes the file; false when it could not be saved.
    bool UpdateFile() const;
    std::vector<std::string> Lines() const;

private:
    struct Entry {
        std::string Key, Value;
        bool IsRaw = false; // lines that are no "Key=Value" are kept as they stand
        std::string Raw;
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };
    Section *FindSection(std::string_view Name);
    const Section *FindSection(std::string_view Name) const;

    std::string FFileName;
    bool FLoaded = false;
    std::vector<std::string> FHead; // lines before the first section
    std::vector<Section> FSections;
};
