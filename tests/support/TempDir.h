#pragma once
// A fresh folder below the temporary folder for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>

class TTempDir {
public:
    TTempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bvk-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) Path = pattern;
    }
    ~TTempDir()
    {
        std::error_code ec;
        if (!Path.empty()) std::filesystem::remove_all(Path, ec);
    }
    TTempDir(const TTempDir &) = delete;
    TTempDir &operator=(const TTempDir &) = delete;

    std::string File(const std::string &Name) const { return (Path / Name).string(); }
    std::string operator/(const std::string &Name) const { return File(Name); }

    std::filesystem::path Path;
};
