// The graphics file reader. A file is 2110 records of 256 bytes and more, nearly all of them
// grid cells, so the first byte chooses the form of the input: even, the rest is the file as it
// stands (short and cut-off files); odd, the rest is the first record followed by the path
// records, and the 2108 cell records between them are zero. A grid and path it accepts are
// drawn as the viewer draws them, saved and read again, and give the same grid and path.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "vortan/engine/IsoGraphicFile.h"

namespace {

constexpr size_t kRecord = 256;
constexpr size_t kZellSaetze = 2108;

bool GleicheZahl(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

void GleichesGitter(TIsoArray *A, TIsoArray *B)
{
    // Column by column: a call per cell was a good part of a run's time under the sanitizers.
    for (int i = 1; i <= kIsoGridSize; ++i) {
        const TIsoCell *a = IsoArrayColumn(A, i), *b = IsoArrayColumn(B, i);
        FUZZ_CHECK(a && b);
        for (int j = 0; j < kIsoGridSize; ++j)
            FUZZ_CHECK(GleicheZahl(a[j].Value, b[j].Value) && a[j].Flags == b[j].Flags);
    }
    double a1, a2, b1, b2;
    FUZZ_CHECK(IsoArrayGetXRange(A, a1, a2) && IsoArrayGetXRange(B, b1, b2));
    FUZZ_CHECK(GleicheZahl(a1, b1) && GleicheZahl(a2, b2));
    FUZZ_CHECK(IsoArrayGetYRange(A, a1, a2) && IsoArrayGetYRange(B, b1, b2));
    FUZZ_CHECK(GleicheZahl(a1, b1) && GleicheZahl(a2, b2));
    FUZZ_CHECK(IsoArrayGetValueRange(A, a1, a2) && IsoArrayGetValueRange(B, b1, b2));
    FUZZ_CHECK(GleicheZahl(a1, b1) && GleicheZahl(a2, b2));
    FUZZ_CHECK(GleicheZahl(IsoArrayGetAlpha(A), IsoArrayGetAlpha(B)));
}

void GleicherPfad(const TIsoPath &A, const TIsoPath &B)
{
    FUZZ_CHECK(A.Flags == B.Flags);
    FUZZ_CHECK(A.Count == B.Count);
    FUZZ_CHECK(GleicheZahl(A.X0.X, B.X0.X) && GleicheZahl(A.X0.Y, B.X0.Y));
    FUZZ_CHECK(GleicheZahl(A.XStar.X, B.XStar.X) && GleicheZahl(A.XStar.Y, B.XStar.Y));
    for (int p = 0; p < A.Count && p < kIsoPathCapacity; ++p)
        FUZZ_CHECK(GleicheZahl(A.Points[p].X, B.Points[p].X) && GleicheZahl(A.Points[p].Y, B.Points[p].Y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1) return 0;
    // Half a megabyte per input: the buffer is kept, where a new one each time cost a map and
    // unmap of the sanitizers' large allocator.
    static std::string Bytes;
    const std::string_view Rest = FuzzBytes(Data + 1, Size - 1);
    if (Data[0] % 2 == 0 || Rest.size() < kRecord) {
        Bytes.assign(Rest);
    } else {
        Bytes.assign(Rest.substr(0, kRecord));
        Bytes.append(kZellSaetze * kRecord, '\0');
        Bytes.append(Rest.substr(kRecord));
    }

    static TIsoArrayHolder Gitter, Zweites;
    static TIsoPath Pfad, Wieder;
    static std::vector<TIsoColor> Bild(size_t(kIsoGridSize) * kIsoGridSize);
    TFuzzScratch &Scratch = TFuzzScratch::Get();
    Pfad = TIsoPath();
    if (!ReadIsoGraphicFile(Gitter.Grid, Scratch.Write("eingabe.tsu", Bytes), Pfad)) return 0;
    FUZZ_CHECK(Pfad.Count <= kIsoPathCapacity);

    // What the viewer does with a grid it has read.
    IsoArrayDraw(Gitter.Grid, Bild.data());
    double Wert;
    uint16_t Flags;
    IsoArrayValueAt(Gitter.Grid, Wert, Flags, Pfad.X0.X, Pfad.X0.Y);
    IsoArrayValueAt(Gitter.Grid, Wert, Flags, Pfad.XStar.X, Pfad.XStar.Y);

    const std::string Datei = Scratch.File("wieder.tsu");
    FUZZ_CHECK(IsoArraySaveToFile(Gitter.Grid, Datei, Pfad));
    Wieder = TIsoPath();
    FUZZ_CHECK(ReadIsoGraphicFile(Zweites.Grid, Datei, Wieder));
    GleichesGitter(Gitter.Grid, Zweites.Grid);
    // A file of version 1.00 has no path and is saved with an empty one.
    GleicherPfad(Pfad, Wieder);
    return 0;
}
