/*
 * Turns 32-bit frames into an animated GIF held in memory. Each frame is first reduced to palette
 * indexes, exactly when it has at most 256 colours and by a median cut over a 15-bit histogram
 * otherwise. TGifAnimation opens the giflib stream on the first frame and writes the looping
 * block. It then writes every frame with its own local colour map and control block, and giflib's
 * output callback appends all encoded bytes to one string. Finish closes the stream and hands out
 * those bytes, which SaveToFile writes to disk.
 */
#include "selkan/film/GifAnimation.h"

#include "selkan/film/FilmRegeln.h"
#include "shared/SafeFile.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Steps by bytes, not by pixels, so a stride with padding at the row ends is honoured.
const uint32_t *Zeile(const uint32_t *Pixels, int StrideBytes, int y)
{
    return reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(Pixels) +
                                              static_cast<ptrdiff_t>(StrideBytes) * y);
}

// At most 256 distinct colours: the palette holds them exactly. False when there are more.
bool ExaktePalette(const uint32_t *Pixels, int W, int H, int Stride, TGifPalette &P, std::vector<uint8_t> &Idx)
{
    // Open addressing over 1024 slots; drawings repeat the last colour most of the time.
    std::array<uint32_t, 1024> key{};
    std::array<int16_t, 1024> val;
    val.fill(-1);
    P.Farben.clear();
    // No masked colour equals 0xFFFFFFFF, so the first pixel always goes through the table.
    uint32_t letzte = 0xFFFFFFFF;
    uint8_t letzterIndex = 0;
    for (int y = 0; y < H; ++y) {
        const uint32_t *z = Zeile(Pixels, Stride, y);
        uint8_t *out = Idx.data() + static_cast<size_t>(y) * static_cast<size_t>(W);
        for (int x = 0; x < W; ++x) {
            // Alpha is dropped: two pixels that differ only in alpha share one palette entry.
            const uint32_t c = z[x] & 0xFFFFFF;
            if (c != letzte) {
                // Multiplicative hash: the top 10 bits of the 32-bit product give a slot from 0 to
                // 1023. Linear probing then walks to the colour or to a free slot; with at most
                // 256 colours in 1024 slots a free slot always exists.
                size_t h = (c * 2654435761u) >> 22;
                while (val[h] >= 0 && key[h] != c) h = (h + 1) & 1023;
                if (val[h] < 0) {
                    // A 257th colour ends the pass; Idx is then partly filled, and the median cut
                    // overwrites all of it.
                    if (P.Farben.size() == 256) return false;
                    key[h] = c;
                    val[h] = static_cast<int16_t>(P.Farben.size());
                    P.Farben.push_back(c);
                }
                letzte = c;
                letzterIndex = static_cast<uint8_t>(val[h]);
            }
            out[x] = letzterIndex;
        }
    }
    return true;
}

// One histogram cell: its pixel count and the sums of the exact 8-bit channels, so a box's colour
// is the true mean of its pixels and not the cell centre.
struct TBin {
    uint32_t Anzahl = 0;
    uint64_t R = 0, G = 0, B = 0;
};

// Gewicht is the pixel count of the box; Von and Bis delimit a contiguous, half-open range of the
// bins vector.
struct TBox {
    int Von, Bis;  // range in the bin list
    uint64_t Gewicht;
};

// Median cut over a 15-bit histogram; every bin belongs to exactly one box, so mapping a pixel
// is one table look-up.
void MedianCut(const uint32_t *Pixels, int W, int H, int Stride, TGifPalette &P, std::vector<uint8_t> &Idx)
{
    std::vector<TBin> hist(32768);
    // Keeps the top 5 bits of each channel: red goes to bits 10–14, green to 5–9 and blue to 0–4.
    auto bin = [](uint32_t c) { return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F); };
    for (int y = 0; y < H; ++y) {
        const uint32_t *z = Zeile(Pixels, Stride, y);
        for (int x = 0; x < W; ++x) {
            TBin &b = hist[bin(z[x])];
            ++b.Anzahl;
            b.R += (z[x] >> 16) & 0xFF;
            b.G += (z[x] >> 8) & 0xFF;
            b.B += z[x] & 0xFF;
        }
    }
    std::vector<uint16_t> bins;
    for (uint32_t i = 0; i < hist.size(); ++i)
        if (hist[i].Anzahl) bins.push_back(static_cast<uint16_t>(i));
    // k = 0 reads red, 1 green, 2 blue from a 15-bit bin number.
    auto komponente = [](uint16_t b, int k) { return (b >> (10 - 5 * k)) & 0x1F; };
    std::vector<TBox> boxen{{0, static_cast<int>(bins.size()), static_cast<uint64_t>(W) * H}};
    // Each split adds one box, so at most 256 boxes form and every box index fits a uint8_t.
    while (boxen.size() < 256) {
        // Split the heaviest box that has more than one bin, along its longest side.
        int beste = -1;
        for (size_t i = 0; i < boxen.size(); ++i)
            if (boxen[i].Bis - boxen[i].Von > 1 && (beste < 0 || boxen[i].Gewicht > boxen[static_cast<size_t>(beste)].Gewicht))
                beste = static_cast<int>(i);
        // Every box holds a single bin, so no further split is possible and the palette ends up
        // smaller than 256.
        if (beste < 0) break;
        TBox &b = boxen[static_cast<size_t>(beste)];
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        for (int i = b.Von; i < b.Bis; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], komponente(bins[static_cast<size_t>(i)], k));
                hi[k] = std::max(hi[k], komponente(bins[static_cast<size_t>(i)], k));
            }
        int achse = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[achse] - lo[achse]) achse = k;
        // Sorting only this box's range keeps the other boxes' ranges in place.
        std::sort(bins.begin() + b.Von, bins.begin() + b.Bis,
                  [&](uint16_t a, uint16_t c) { return komponente(a, achse) < komponente(c, achse); });
        uint64_t summe = 0;
        int teil = b.Von + 1;
        // The cut lands where the running count first reaches half the weight, but at most at Bis
        // − 1, so both halves keep at least one bin: bins of 5, 1, 1, 1 pixels (weight 8) split as
        // {5} and {1, 1, 1}.
        for (int i = b.Von; i < b.Bis - 1; ++i) {
            summe += hist[bins[static_cast<size_t>(i)]].Anzahl;
            teil = i + 1;
            if (summe * 2 >= b.Gewicht) break;
        }
        const TBox neu{teil, b.Bis, b.Gewicht - summe};
        b.Bis = teil;
        b.Gewicht = summe;
        boxen.push_back(neu);
    }
    std::vector<uint8_t> karte(32768, 0);
    P.Farben.clear();
    for (size_t i = 0; i < boxen.size(); ++i) {
        uint64_t n = 0, r = 0, g = 0, bl = 0;
        for (int k = boxen[i].Von; k < boxen[i].Bis; ++k) {
            const TBin &h = hist[bins[static_cast<size_t>(k)]];
            n += h.Anzahl;
            r += h.R;
            g += h.G;
            bl += h.B;
            karte[bins[static_cast<size_t>(k)]] = static_cast<uint8_t>(i);
        }
        n = std::max<uint64_t>(n, 1);
        // Each channel is the rounded mean over the box's pixels, packed as 0x00RRGGBB.
        P.Farben.push_back(static_cast<uint32_t>(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((bl + n / 2) / n)));
    }
    for (int y = 0; y < H; ++y) {
        const uint32_t *z = Zeile(Pixels, Stride, y);
        uint8_t *out = Idx.data() + static_cast<size_t>(y) * static_cast<size_t>(W);
        for (int x = 0; x < W; ++x) out[x] = karte[bin(z[x])];
    }
}

// Output callback for giflib: appends the encoded bytes to the string passed to EGifOpen as user
// data and reports all of them as written.
int Ausgabe(GifFileType *G, const GifByteType *Daten, int Laenge)
{
    static_cast<std::string *>(G->UserData)->append(reinterpret_cast<const char *>(Daten), static_cast<size_t>(Laenge));
    return Laenge;
}

} // namespace

TGifPalette GifQuantisieren(const uint32_t *Pixels, int Width, int Height, int StrideBytes,
                            std::vector<uint8_t> &Indexe)
{
    TGifPalette p;
    // Sized and zeroed before the checks, so an empty picture leaves an empty index list and an
    // empty palette.
    Indexe.assign(static_cast<size_t>(std::max(0, Width)) * static_cast<size_t>(std::max(0, Height)), 0);
    if (Width <= 0 || Height <= 0) return p;
    if (!ExaktePalette(Pixels, Width, Height, StrideBytes, p, Indexe))
        MedianCut(Pixels, Width, Height, StrideBytes, p, Indexe);
    return p;
}

// Holds the open giflib handle; the destructor closes a stream that Finish never closed.
struct TGifAnimation::TGifFile {
    GifFileType *Gif = nullptr;
    ~TGifFile()
    {
        if (Gif) {
            int e = 0;
            EGifCloseFile(Gif, &e);
        }
    }
};

TGifAnimation::TGifAnimation() : FGif(std::make_unique<TGifFile>()) {}

TGifAnimation::~TGifAnimation() = default;

bool TGifAnimation::Open(int Width, int Height, bool Loop)
{
    int e = 0;
    FGif->Gif = EGifOpen(&FBytes, Ausgabe, &e);
    if (!FGif->Gif) return false;
    // Switches the stream to GIF89, which the extension blocks need.
    EGifSetGifVersion(FGif->Gif, true);
    // 8 bits of colour resolution, background 0 and no global colour map: every frame carries its
    // own map.
    if (EGifPutScreenDesc(FGif->Gif, Width, Height, 8, 0, nullptr) != GIF_OK) return false;
    const int loops = Loop ? 10000 : 1;
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The NETSCAPE2.0 sub-block: the value 1, then the loop count as a little-endian 16-bit
    // number; 10000 is 0x2710, written as 0x10, 0x27.
    const GifByteType zaehler[] = {1, static_cast<GifByteType>(loops & 0xFF), static_cast<GifByteType>(loops >> 8)};
    return EGifPutExtensionLeader(FGif->Gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(FGif->Gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(FGif->Gif, sizeof zaehler, zaehler) == GIF_OK &&
           EGifPutExtensionTrailer(FGif->Gif) == GIF_OK;
}

bool TGifAnimation::AddFrame(const uint32_t *Pixels, int Width, int Height, int StrideBytes, bool Transparent,
                             bool Loop, int DelayMs)
{
    // After a failure or Finish every frame is refused; 65535 is the largest size a GIF's 16-bit
    // fields hold.
    if (FFailed || FFinished || !Pixels || Width <= 0 || Height <= 0 || Width > 65535 || Height > 65535) return false;
    // Only the first frame fixes the size and writes the looping block, so Loop counts only there.
    if (FFrames == 0) {
        FWidth = Width;
        FHeight = Height;
        if (!Open(Width, Height, Loop)) {
            FFailed = true;
            return false;
        }
    } else if (Width != FWidth || Height != FHeight) {
        return false;
    }
    std::vector<uint8_t> idx;
    const TGifPalette pal = GifQuantisieren(Pixels, Width, Height, StrideBytes, idx);
    int bits = 1;
    while ((1 << bits) < static_cast<int>(pal.Farben.size())) ++bits;
    std::vector<GifColorType> farben(static_cast<size_t>(1) << bits);
    for (size_t i = 0; i < pal.Farben.size(); ++i)
        farben[i] = {static_cast<GifByteType>(pal.Farben[i] >> 16), static_cast<GifByteType>(pal.Farben[i] >> 8),
                     static_cast<GifByteType>(pal.Farben[i])};
    ColorMapObject *karte = GifMakeMapObject(1 << bits, farben.data());
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = GifVerzoegerung(DelayMs);
    // Row Height − 1 at column 0 is the bottom-left pixel when rows run top-down.
    gcb.TransparentColor = Transparent ? idx[static_cast<size_t>(Height - 1) * static_cast<size_t>(Width)] : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    bool ok = karte && EGifPutExtension(FGif->Gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) == GIF_OK &&
              EGifPutImageDesc(FGif->Gif, 0, 0, Width, Height, false, karte) == GIF_OK;
    for (int y = 0; ok && y < Height; ++y)
        ok = EGifPutLine(FGif->Gif, idx.data() + static_cast<size_t>(y) * static_cast<size_t>(Width), Width) == GIF_OK;
    if (karte) GifFreeMapObject(karte);
    if (!ok) {
        // A failed frame marks the whole file failed, so Finish yields no bytes.
        FFailed = true;
        return false;
    }
    ++FFrames;
    return true;
}

const std::string &TGifAnimation::Finish()
{
    // Only the first call closes the stream; later calls return the same bytes.
    if (!FFinished) {
        FFinished = true;
        int e = 0;
        const bool ok = FGif->Gif && EGifCloseFile(FGif->Gif, &e) == GIF_OK;
        // The handle is cleared so the TGifFile destructor does not close it again.
        FGif->Gif = nullptr;
        // A failed close, an earlier failure or zero frames leave an empty result, which
        // SaveToFile then refuses to write.
        if (!ok || FFailed || FFrames == 0) FBytes.clear();
    }
    return FBytes;
}

bool TGifAnimation::SaveToFile(const std::string &Path)
{
    const std::string &b = Finish();
    return !b.empty() && SaveFileAtomic(Path, b);
}
