#pragma once
// A read-only text file held as bytes with a line index, for showing large report files.
// Lines have no length limit and there is no line-count limit; files above MaxFileBytes
// are not loaded.
#include <cstddef>
#include <string>
#include <vector>

class TStringStorage {
public:
    static constexpr size_t MaxFileBytes = 4194304;

    // Number of lines loaded; 0 for a missing, empty, unreadable or too large file.
    int LoadFromFile(const std::string &FileName);
    // Line Index (1-based) as UTF-8; "" outside 1 ... Count. The file is read as UTF-8 when it
    // is valid UTF-8, else as Windows-1252.
    std::string GetLine(int Index) const;
    int Count() const { return int(FLines.size()); }
    void Clear();

private:
    struct TLine {
        size_t Pos;
        size_t Len; // without the line end
    };
    std::string FBytes;
    std::vector<TLine> FLines;
    bool FUtf8 = false;
};
