#pragma once
// Line-oriented text files as the model's readers and writers see them: the reader hands out the
// lines of a file that was read whole (ReadTextLines), the writer collects lines that are saved
// whole (SaveTextLines, temporary file and rename), so a failed save never leaves half a file.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TTextLeser {
public:
    TTextLeser() = default;
    explicit TTextLeser(std::vector<std::string> Zeilen) : Zeilen_(std::move(Zeilen)) {}

    // False at the end of the file (the end yields no line).
    bool ReadLine(std::string &Zeile)
    {
        if (Pos_ >= Zeilen_.size()) return false;
        Zeile = Zeilen_[Pos_++];
        return true;
    }
    // Gives the last line read back, so that the next ReadLine returns it again.
    void UnreadLine()
    {
        if (Pos_ > 0) --Pos_;
    }
    bool Eof() const { return Pos_ >= Zeilen_.size(); }
    // Number of lines handed out so far (the 1-based number of the last line read).
    std::size_t Zeilennummer() const { return Pos_; }

private:
    std::vector<std::string> Zeilen_;
    std::size_t Pos_ = 0;
};

class TTextSchreiber {
public:
    TTextSchreiber() = default;
    // A writer that refuses every line after the first MaxZeilen (a full disk, for tests).
    explicit TTextSchreiber(std::size_t MaxZeilen) : Max_(MaxZeilen) {}

    bool WriteLine(std::string_view Zeile)
    {
        if (Zeilen_.size() >= Max_) return false;
        Zeilen_.emplace_back(Zeile);
        return true;
    }
    const std::vector<std::string> &Zeilen() const { return Zeilen_; }

private:
    std::vector<std::string> Zeilen_;
    std::size_t Max_ = std::size_t(-1);
};
