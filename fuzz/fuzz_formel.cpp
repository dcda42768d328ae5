// The formula compiler and evaluator: any text. The first byte chooses the user's decimal
// separator ("." when even, "," when odd) and the values of the variables; the rest is the
// formula as a user types it. A formula that compiles is evaluated; evaluating it again with the
// same values gives the same result, unless it draws random numbers.
#include <cmath>
#include <cstring>

#include "vortan/engine/FoCompiler.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kX = 5, kH = 3, kG = 3;

struct TUmgebung {
    double X[kX] {}, H[kH] {}, G[kG] {};
    TFormelCompiler C;
    explicit TUmgebung(char Trenner) : C(Trenner)
    {
        for (int i = 0; i < kX; ++i) FUZZ_CHECK(C.DefineVariable("x" + std::to_string(i + 1), &X[i]));
        for (int i = 0; i < kH; ++i) FUZZ_CHECK(C.DefineVariable("h" + std::to_string(i + 1), &H[i]));
        for (int i = 0; i < kG; ++i) FUZZ_CHECK(C.DefineVariable("g" + std::to_string(i + 1), &G[i]));
    }
};

// Sets of variable values: ordinary, zero, negative, huge and tiny, not-a-number.
constexpr double kWerte[][4] = {
    {1.5, -2, 0.25, 3},   {0, 0, 0, 0},         {-1, -0.5, -7, -1e-3},
    {1e300, -1e300, 1e-300, 2147483648.0}, {NAN, INFINITY, -INFINITY, 0.5},
};

bool Gleich(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0 || (std::isnan(A) && std::isnan(B)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1) return 0;
    static TUmgebung Punkt('.'), Komma(',');
    TUmgebung &U = Data[0] % 2 == 0 ? Punkt : Komma;
    const double *W = kWerte[(Data[0] / 2) % (sizeof kWerte / sizeof kWerte[0])];
    for (int i = 0; i < kX; ++i) U.X[i] = W[i % 4];
    for (int i = 0; i < kH; ++i) U.H[i] = W[(i + 1) % 4];
    for (int i = 0; i < kG; ++i) U.G[i] = W[(i + 2) % 4];

    const std::string Text(FuzzBytes(Data + 1, Size - 1));
    (void)TFormelCompiler::Preprocess(Text);
    if (!U.C.Compile(Text)) return 0;
    const bool Erster = U.C.Evaluate();
    const double Wert = U.C.Value;
    const bool Zweiter = U.C.Evaluate();
    if (UpperAscii(Text).find("RANDOM") == std::string::npos) {
        FUZZ_CHECK(Erster == Zweiter);
        if (Erster) FUZZ_CHECK(Gleich(Wert, U.C.Value));
    }
    return 0;
}
