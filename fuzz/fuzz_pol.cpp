// The pole file reader, against one of the test documents (chosen by the first byte: the file
// must match its number of links and positions). Poles it accepts, written and read again, are
// the same poles, and writing them again gives the same file.
#include <algorithm>
#include <cstring>
#include <utility>

#include "fuzz/FuzzDokumente.h"
#include "selkan/engine/PolDatei.h"

namespace {

struct TPolSchnappschuss {
    std::vector<TPolEintrag> Eintraege;
};

// Fills S in place: its buffer (close to a megabyte for 182 positions) is kept from input to
// input, where a new one each time cost a map and unmap of the sanitizers' large allocator.
void Schnappschuss(const TGetriebeDaten &D, TPolSchnappschuss &S)
{
    // The positions of the document and one beyond, where nothing may appear.
    const int n = std::min(D.Steuerung.Stellungen + 1, MaxStellungen);
    S.Eintraege.clear();
    S.Eintraege.reserve(static_cast<size_t>(MaxStellungen) * MaxPolPaare);
    for (int k = 1; k <= n; ++k)
        for (int a = 1; a < MaxGlieder; ++a)
            for (int b = a + 1; b <= MaxGlieder; ++b) {
                const TPolEintrag *P = PolTabelleEintrag(D.Pole, k, a, b);
                S.Eintraege.push_back(P ? *P : TPolEintrag{});
            }
}

// Coordinates are written with at most 15 characters.
bool Nah(double A, double B)
{
    const double d = std::fabs(A - B);
    return d <= 1e-6 || d <= 1e-12 * std::fmax(std::fabs(A), std::fabs(B));
}

// The direction of a pole at infinity is scaled to length one on every read, so its last decimal
// may move; such lines are compared as records (above), not as text.
std::string EndlichePole(const std::string &Bytes)
{
    std::string Out;
    for (const std::string &Zeile : FuzzLines(Bytes))
        if (!Zeile.ends_with(" 1")) Out += Zeile + "\n";
    return Out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1) return 0;
    const auto &Dokumente = FuzzDokumente();
    TGetriebeDaten &D = *Dokumente[Data[0] % Dokumente.size()];
    TFuzzScratch &Scratch = TFuzzScratch::Get();
    const std::string Eingabe = Scratch.Write("eingabe.pol", FuzzBytes(Data + 1, Size - 1));

    static TPolSchnappschuss Vorher, Gelesen, Wieder;
    Schnappschuss(D, Vorher);
    const int Code = PolDateiLesen(&D, Eingabe);
    FUZZ_CHECK(Code >= PolImpOk && Code <= PolImpPolsatz);
    if (Code != PolImpOk) {
        // A file that failed leaves the poles as they were.
        Schnappschuss(D, Gelesen);
        for (size_t i = 0; i < Vorher.Eintraege.size(); ++i) {
            const TPolEintrag &a = Vorher.Eintraege[i], &b = Gelesen.Eintraege[i];
            FUZZ_CHECK(a.Definiert == b.Definiert && a.Unendlich == b.Unendlich);
            FUZZ_CHECK(a.x == b.x && a.y == b.y);
        }
        return 0;
    }
    Schnappschuss(D, Gelesen);

    const std::string Datei1 = Scratch.File("eins.pol"), Datei2 = Scratch.File("zwei.pol");
    FUZZ_CHECK(PolDateiSchreiben(&D, Datei1));
    FUZZ_CHECK(PolDateiLesen(&D, Datei1) == PolImpOk);
    Schnappschuss(D, Wieder);
    for (size_t i = 0; i < Gelesen.Eintraege.size(); ++i) {
        const TPolEintrag &a = Gelesen.Eintraege[i], &b = Wieder.Eintraege[i];
        FUZZ_CHECK(a.Definiert == b.Definiert);
        if (!a.Definiert) continue;
        FUZZ_CHECK(a.Unendlich == b.Unendlich);
        if (a.Unendlich) {
            // A unit direction written with eight decimals per coordinate and scaled to length
            // one again moves by some 1e-8 at most.
            FUZZ_CHECK(std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7);
        } else {
            FUZZ_CHECK(Nah(a.x, b.x) && Nah(a.y, b.y));
        }
    }
    FUZZ_CHECK(PolDateiSchreiben(&D, Datei2));
    std::string Bytes1, Bytes2;
    FUZZ_CHECK(ReadFileBytes(Datei1, Bytes1) && ReadFileBytes(Datei2, Bytes2));
    FUZZ_CHECK(EndlichePole(Bytes1) == EndlichePole(Bytes2));
    return 0;
}
