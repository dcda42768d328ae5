/*
 * Adding removes an equal name and inserts it at the front, then Trim cuts the tail to FNumFiles,
 * so each name appears at most once, newest first.
 */
#include "shared/RecentFileList.h"

#include <algorithm>

void TRecentFileList::AddFile(std::string_view FileName)
{
    RemoveFile(FileName);
    FFiles.insert(FFiles.begin(), std::string(FileName));
    Trim();
}

bool TRecentFileList::RemoveFile(std::string_view FileName)
{
    const auto It = std::find(FFiles.begin(), FFiles.end(), FileName);
    if (It == FFiles.end())
        return false;
    FFiles.erase(It);
    return true;
}

std::string TRecentFileList::GetFile(int Index) const
{
    return Index >= 0 && Index < Count() ? FFiles[size_t(Index)] : std::string();
}

void TRecentFileList::SetNumFiles(int N)
{
    // A negative count acts as 0, so Trim empties the list.
    FNumFiles = N < 0 ? 0 : N;
    Trim();
}

void TRecentFileList::Assign(const std::vector<std::string> &NewestFirst)
{
    Clear();
    // Oldest first, each to the top: duplicates collapse onto their newest place.
    for (auto It = NewestFirst.rbegin(); It != NewestFirst.rend(); ++It)
        AddFile(*It);
}

void TRecentFileList::Trim()
{
    if (FFiles.size() > size_t(FNumFiles))
        FFiles.resize(size_t(FNumFiles));
}
