#pragma once
// The most recently used file names, newest first. Names compare exactly: Linux paths that
// differ in letter case name different files.
#include <string>
#include <string_view>
#include <vector>

class TRecentFileList {
public:
    explicit TRecentFileList(int NumFiles = 10) : FNumFiles(NumFiles < 0 ? 0 : NumFiles) {}

    // Moves an equal entry to the top (or inserts it there) and trims the list to NumFiles.
    void AddFile(std::string_view FileName);
    // True when an equal entry was removed.
    bool RemoveFile(std::string_view FileName);
    void Clear() { FFiles.clear(); }
    int Count() const { return int(FFiles.size()); }
    // 0 = newest; "" outside the list.
    std::string GetFile(int Index) const;
    int NumFiles() const { return FNumFiles; }
    void SetNumFiles(int N);
    // Replaces the list by names given newest first (as the settings keep them).
    void Assign(const std::vector<std::string> &NewestFirst);
    const std::vector<std::string> &Files() const { return FFiles; }

private:
    void Trim();
    int FNumFiles;
    std::vector<std::string> FFiles;
};
