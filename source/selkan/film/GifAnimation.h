#pragma once
// An animated GIF built frame by frame: each frame is reduced to at most 256 colours (exactly
// when it has no more, else by median cut), encoded at once with giflib and kept compressed in
// memory until the whole file is saved.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TGifPalette {
    std::vector<uint32_t> Farben;  // 0x00RRGGBB
};

// Reduces 32-bit pixels (0xAARRGGBB, rows StrideBytes apart) to palette indexes, row by row.
TGifPalette GifQuantisieren(const uint32_t *Pixels, int Width, int Height, int StrideBytes,
                            std::vector<uint8_t> &Indexe);

class TGifAnimation {
public:
    TGifAnimation();
    ~TGifAnimation();
    TGifAnimation(const TGifAnimation &) = delete;
    TGifAnimation &operator=(const TGifAnimation &) = delete;

    // The first frame sets the picture size and gets the looping block (10000 loops with Loop,
    // else 1); every frame gets DelayMs / 10 hundredths (at least 2) and, with Transparent, the
    // index of its bottom-left pixel as the transparent colour. False for a frame of another
    // size or when the encoder fails.
    bool AddFrame(const uint32_t *Pixels, int Width, int Height, int StrideBytes, bool Transparent, bool Loop,
                  int DelayMs);
    int Frames() const { return FFrames; }
    // Closes the stream (no frame can follow) and gives the file's bytes; empty when it failed.
    const std::string &Finish();
    // Finish, then a safe save; false when nothing could be written.
    bool SaveToFile(const std::string &Path);

private:
    bool Open(int Width, int Height, bool Loop);
    struct TGifFile;
    std::unique_ptr<TGifFile> FGif;
    std::string FBytes;
    int FWidth = 0, FHeight = 0, FFrames = 0;
    bool FFailed = false, FFinished = false;
};
