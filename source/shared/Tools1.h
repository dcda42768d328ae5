#pragma once
// Small text and number utilities shared by all programs.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Hex digits with blanks around; at most 8 significant digits (FFFFFFFF is -1).
// Value is written only on success.
bool TryHexToInt(std::string_view Text, int32_t &Value);
// The first character (code point) of a UTF-8 text, 0 for an empty text.
char32_t FirstChar(std::string_view Text);
inline int BoolToInt(bool B) { return B ? 1 : 0; }
void ExchangeDoubles(double &A, double &B);
// Current local date "dd.mm.yyyy" and time "hh:nn:ss".
std::string DateText();
std::string TimeText();
using TCharBuffer = std::array<char16_t, 256>;
// Zeroes the buffer, then copies a text of 1 to 255 UTF-16 units with a terminating zero.
void StrToCharBuffer(std::string_view Text, TCharBuffer &Buffer);
// At most N characters: for N >= 19 the first 3, "..." and the last N - 6; for 1 <= N <= 18 the last N.
std::string ShortenText(std::string_view Text, int N);
// The folder part of a path, up to the last separator at position 3 or later; the separator
// stays only after a drive colon ('C:\x.skn' gives 'C:\'). Paths with a drive letter are
// upper-cased; Linux paths keep their case.
std::string ExtractUpperDir(std::string_view Path);
// A 24-bit RGB value of a colour; negative colours 0x800000nn name system colours 0 ... 30.
uint32_t ColorToRGBValue(int32_t Color);
// True when both names lead to the same file: their absolute paths compared after resolving
// ".", ".." and symbolic links (as far as the path exists). An empty name is never the same.
bool SameFile(std::string_view A, std::string_view B);

// The files whose load has begun and not yet ended (a load may run an event loop, which lets a
// second request for the same file in): such a request is not loaded again.
class TFilesInLoad {
public:
    // Path stands in the list while the hold lives.
    class THold {
    public:
        THold(TFilesInLoad &Files, std::string Path);
        ~THold();
        THold(const THold &) = delete;
        THold &operator=(const THold &) = delete;

    private:
        TFilesInLoad &FFiles;
        std::string FPath;
    };
    // True when Path names one of the files being loaded (SameFile).
    bool Contains(std::string_view Path) const;
    [[nodiscard]] THold Hold(std::string Path) { return THold(*this, std::move(Path)); }

private:
    std::vector<std::string> FPaths;
};

// The decoration a window manager puts around a window's client area, in pixels per side.
struct TFrameMargins {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct TWindowRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
// The client area of a window whose frame, Margins around it, stands at Left, Top with the outer
// size Width x Height (at least 1 x 1).
TWindowRect ClientRectInFrame(int Left, int Top, int Width, int Height, const TFrameMargins &Margins);
