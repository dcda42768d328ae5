/*
 * Decodes a whole GIF with DGifSlurp into TGifGelesen: the canvas size, then for each frame the
 * delay and transparent index from its graphics control block, and its pixels translated through
 * the frame's own colour map or else the global one. Ok stays false when the file cannot be opened
 * or read.
 */
#pragma once
// Reads an animated GIF back with giflib: frame count, per-frame delay and transparency, the
// loop count of the NETSCAPE2.0 block, and the colour of any pixel.
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TGifGelesen {
    bool Ok = false;
    int Breite = 0, Hoehe = 0;
    int Schleifen = -1;  // −1: no looping block
    std::vector<int> Verzoegerung, Transparent;
    std::vector<std::vector<uint32_t>> Bilder;  // 0x00RRGGBB per pixel, row by row
};

inline TGifGelesen GifLesen(const std::string &Datei)
{
    TGifGelesen r;
    int e = 0;
    GifFileType *g = DGifOpenFileName(Datei.c_str(), &e);
    if (!g) return r;
    if (DGifSlurp(g) != GIF_OK) {
        DGifCloseFile(g, &e);
        return r;
    }
    r.Breite = g->SWidth;
    r.Hoehe = g->SHeight;
    for (int i = 0; i < g->ImageCount; ++i) {
        const SavedImage &s = g->SavedImages[i];
        // The loop count sits in the sub-block after the 11-byte NETSCAPE2.0 block, little-endian
        // in its bytes 1 and 2 (e.g. 0x05, 0x01 give 5 | 256 = 261). Stopping at k + 1 keeps that
        // next block in range.
        for (int k = 0; k + 1 < s.ExtensionBlockCount; ++k) {
            const ExtensionBlock &b = s.ExtensionBlocks[k];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && s.ExtensionBlocks[k + 1].ByteCount >= 3)
                r.Schleifen = s.ExtensionBlocks[k + 1].Bytes[1] | (s.ExtensionBlocks[k + 1].Bytes[2] << 8);
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(g, i, &gcb);
        r.Verzoegerung.push_back(gcb.DelayTime);
        r.Transparent.push_back(gcb.TransparentColor);
        const ColorMapObject *m = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : g->SColorMap;
        std::vector<uint32_t> px;
        // The pixels cover the frame's own rectangle, Width x Height, row by row, which need not
        // be the canvas.
        for (int p = 0; p < s.ImageDesc.Width * s.ImageDesc.Height; ++p) {
            const GifColorType c = m->Colors[s.RasterBits[p]];
            px.push_back(static_cast<uint32_t>(c.Red) << 16 | static_cast<uint32_t>(c.Green) << 8 | c.Blue);
        }
        r.Bilder.push_back(std::move(px));
    }
    DGifCloseFile(g, &e);
    r.Ok = true;
    return r;
}
