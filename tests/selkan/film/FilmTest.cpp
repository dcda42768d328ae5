// Numbers and names of the film export, and the animated GIF read back with giflib.
#include "selkan/film/FilmRegeln.h"
#include "selkan/film/GifAnimation.h"
#include "support/GifLesen.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

// Every row fits these rules. The rate is bilder / sekunden rounded down plus one (40 / 2 → 21).
// The frame time is 1000 · sekunden / bilder rounded down (2000 / 12 → 166). The GIF delay is ms /
// 10 rounded down but at least 2 hundredths (11 → 1 → 2).
TEST(FilmRegeln, FrameRateAndDelay)
{
    struct {
        int bilder, sekunden, rate, ms, hundertstel;
    } const fall[] = {
        {40, 2, 21, 50, 5},     // 40 frames of 50 ms, video at 21 frames per second
        {12, 2, 7, 166, 16},
        {181, 2, 91, 11, 2},    // 11 ms: one hundredth would play as fast as possible
        {181, 1, 182, 5, 2},
        {1, 100, 1, 100000, 10000},
    };
    for (const auto &f : fall) {
        EXPECT_EQ(FilmBildrate(f.bilder, f.sekunden), f.rate) << f.bilder << "/" << f.sekunden;
        EXPECT_EQ(FilmBildDauerMs(f.bilder, f.sekunden), f.ms) << f.bilder << "/" << f.sekunden;
        EXPECT_EQ(GifVerzoegerung(f.ms), f.hundertstel) << f.ms;
    }
    // A zero frame time also gets the floor of 2 hundredths.
    EXPECT_EQ(GifVerzoegerung(0), 2);
}

TEST(FilmRegeln, PictureSizesAndAspect)
{
    // With the flag set, the whole picture widens from 500 to 910, that is by 400 plus 10, at the
    // same height. Without the flag the width stays 500.
    const TFilmGroesse g = FilmGesamtbild(500, 300, true, 400);
    EXPECT_EQ(g.Breite, 910);
    EXPECT_EQ(g.Hoehe, 300);
    const TFilmGroesse f = FilmBild(g, true, 250);
    EXPECT_EQ(f.Breite, 758);  // 910 · 250 / 300 = 758.3
    EXPECT_EQ(f.Hoehe, 250);
    // Without the flag the width is kept at 910 rather than scaled to the new height.
    const TFilmGroesse u = FilmBild(g, false, 250);
    EXPECT_EQ(u.Breite, 910);
    EXPECT_EQ(FilmGesamtbild(500, 300, false, 400).Breite, 500);
    // 1.16 · 300 − 500 and 2.32 · 300 − 800.
    EXPECT_EQ(SeitenverhaeltnisAenderung(500, 300, false, 400), -152);
    EXPECT_EQ(SeitenverhaeltnisAenderung(400, 300, true, 400), -104);
    EXPECT_EQ(SeitenverhaeltnisAenderung(200, 345, false, 0), 200);  // 400.2 → 400
}

TEST(FilmRegeln, Names)
{
    // One trailing "/" or "\" is dropped, but a lone "/" stays as the root folder.
    EXPECT_EQ(FilmOrdner("/home/x/SELKAN Movie/"), "/home/x/SELKAN Movie");
    EXPECT_EQ(FilmOrdner("D:\\SELKAN Movie\\"), "D:\\SELKAN Movie");
    EXPECT_EQ(FilmOrdner("/"), "/");
    // Only the last extension is dropped, keeping "a.b"; a name without a dot is left unchanged.
    EXPECT_EQ(FilmName("viergelenk.skn"), "viergelenk");
    EXPECT_EQ(FilmName("Projekt 1"), "Projekt 1");
    EXPECT_EQ(FilmName("a.b.skn"), "a.b");
    // Frames and the list file go into a subfolder named after the film, and the list file is
    // "liste_" plus that name.
    EXPECT_EQ(FilmBildDatei("/m", "vg", 7), "/m/vg/7.bmp");
    EXPECT_EQ(FilmListenDatei("/m", "vg"), "/m/vg/liste_vg.txt");
}

namespace {

// Fills a w × h buffer row by row at index y · w + x, so one row takes w · 4 bytes. The callback's
// 24-bit colour gets 0xFF in the top byte.
std::vector<uint32_t> Bild(int w, int h, uint32_t (*Farbe)(int, int))
{
    std::vector<uint32_t> p(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y * w + x)] = 0xFF000000u | Farbe(x, y);
    return p;
}

} // namespace

TEST(GifAnimation, FramesDelaysAndLoopsReadBack)
{
    TTempDir t;
    TGifAnimation g;
    const auto a = Bild(7, 5, [](int x, int) -> uint32_t { return x < 3 ? 0xFF0000 : 0x00FF00; });
    const auto b = Bild(7, 5, [](int, int y) -> uint32_t { return y == 4 ? 0x123456 : 0xFFFFFF; });
    // After the size come the row stride in bytes, a transparency flag set only for the second
    // frame, a loop flag and the frame time in ms. The 5 ms frame reads back as 2 hundredths, the
    // same floor as GifVerzoegerung.
    ASSERT_TRUE(g.AddFrame(a.data(), 7, 5, 28, false, true, 50));
    ASSERT_TRUE(g.AddFrame(b.data(), 7, 5, 28, true, true, 50));
    ASSERT_TRUE(g.AddFrame(a.data(), 7, 5, 28, false, true, 5));
    const auto gross = Bild(8, 5, [](int, int) -> uint32_t { return 0; });
    // An 8 × 5 frame is refused because the first frame fixed the size at 7 × 5.
    EXPECT_FALSE(g.AddFrame(gross.data(), 8, 5, 32, false, true, 50));
    ASSERT_TRUE(g.SaveToFile(t / "film.gif"));
    const TGifGelesen r = GifLesen(t / "film.gif");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Breite, 7);
    EXPECT_EQ(r.Hoehe, 5);
    EXPECT_EQ(r.Schleifen, 10000);
    EXPECT_EQ(r.Verzoegerung, (std::vector<int>{5, 5, 2}));
    ASSERT_EQ(r.Bilder.size(), 3u);
    EXPECT_EQ(r.Bilder[0][0], 0xFF0000u);
    EXPECT_EQ(r.Bilder[0][6], 0x00FF00u);
    // Index 4 · 7 is the first pixel of the last row, y = 4.
    EXPECT_EQ(r.Bilder[1][4 * 7], 0x123456u);
    // Only the second frame is transparent, with the colour of its bottom-left pixel.
    EXPECT_EQ(r.Transparent[0], NO_TRANSPARENT_COLOR);
    EXPECT_NE(r.Transparent[1], NO_TRANSPARENT_COLOR);
    EXPECT_EQ(r.Transparent[2], NO_TRANSPARENT_COLOR);
}

TEST(GifAnimation, OnceWithoutLoopAndFailedSave)
{
    TTempDir t;
    TGifAnimation g;
    const auto a = Bild(4, 4, [](int, int) -> uint32_t { return 0x808080; });
    // Without the loop flag the loop count reads back as 1, and 2000 ms become 200 hundredths.
    ASSERT_TRUE(g.AddFrame(a.data(), 4, 4, 16, false, false, 2000));
    // Saving into a missing folder fails and must not create that folder.
    EXPECT_FALSE(g.SaveToFile((t.Path / "fehlt" / "film.gif").string()));
    EXPECT_FALSE(std::filesystem::exists(t / "fehlt"));
    ASSERT_TRUE(g.SaveToFile(t / "film.gif"));
    const TGifGelesen r = GifLesen(t / "film.gif");
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Schleifen, 1);
    EXPECT_EQ(r.Verzoegerung, std::vector<int>{200});
    // An animation without frames cannot be saved.
    TGifAnimation leer;
    EXPECT_FALSE(leer.SaveToFile(t / "leer.gif"));
}

TEST(GifQuantisieren, ManyColoursStayClose)
{
    // 64 · 40 pixels with 2560 different colours: median cut to 256.
    const int w = 64, h = 40;
    // Red is x · 4, green y · 6 and blue (x + y) masked to a byte, so no two of the 2560 pixels
    // share a colour.
    const auto p = Bild(w, h, [](int x, int y) -> uint32_t {
        return static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 6) << 8 | static_cast<uint32_t>((x + y) & 0xFF);
    });
    std::vector<uint8_t> idx;
    // Returns the palette and writes one palette index per pixel into idx; the stride is w · 4
    // bytes.
    const TGifPalette pal = GifQuantisieren(p.data(), w, h, w * 4, idx);
    ASSERT_LE(pal.Farben.size(), 256u);
    EXPECT_GT(pal.Farben.size(), 200u);
    int grob = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const uint32_t q = pal.Farben[idx[i]];
        // Shifts 0, 8 and 16 compare the three colour bytes; the top byte is skipped.
        for (int s = 0; s < 24; s += 8) {
            const int d = std::abs(static_cast<int>((p[i] >> s) & 0xFF) - static_cast<int>((q >> s) & 0xFF));
            EXPECT_LE(d, 32) << i;
            // grob counts channels that are off by more than 16; fewer than 2560 / 20 = 128 such
            // channels are allowed.
            grob += d > 16;
        }
    }
    EXPECT_LT(grob, static_cast<int>(p.size()) / 20);
}
