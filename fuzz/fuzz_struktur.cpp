// The structure string parser: any text, and every valid structure survives its own text.
#include "fuzz/FuzzSupport.h"
#include "selkan/engine/GetrStruktur.h"

// Inputs the parser rejects end the run. Only accepted structures are checked, first for their
// bounds and then for a round trip through their own text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const std::string_view Text = FuzzBytes(Data, Size);
    TGetriebeStruktur S;
    GetrStrukturFromString(S, Text);
    if (!S.Gueltig) return 0;

    FUZZ_CHECK(S.DGBAnzahl >= 1 && S.DGBAnzahl <= MaxDGB);
    FUZZ_CHECK(S.AktDGB == S.DGBAnzahl);
    (void)GetrStrukturElemente(S);
    (void)GetrStrukturAnzeigeMaske(S);
    FUZZ_CHECK(GetriebeGliedAnzahl(S) <= MaxGlieder);

    const std::string Geschrieben = GetrStrukturToString(S);
    // The written text must be a prefix of the input. The parser may ignore trailing text, but it
    // must never rewrite the part it kept.
    FUZZ_CHECK(Text.substr(0, Geschrieben.size()) == Geschrieben);
    TGetriebeStruktur Wieder;
    GetrStrukturFromString(Wieder, Geschrieben);
    FUZZ_CHECK(Wieder.Gueltig);
    // Reading the written text back must report no change and write the same text again.
    FUZZ_CHECK(!GetrStrukturChanged(S, &Wieder));
    FUZZ_CHECK(GetrStrukturToString(Wieder) == Geschrieben);
    return 0;
}
