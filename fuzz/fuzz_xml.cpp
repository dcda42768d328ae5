// The XML reader of the settings file: any bytes. A tree it reads, saved and read again, has the
// same elements and attributes, and its texts reach a fixed point after that one save.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzXml.h"

namespace {

bool Laden(TXMLParser &P, const std::string &Datei, TXMLTag &Wurzel)
{
    try {
        return P.LoadFromFile(Datei, &Wurzel);
    } catch (const EXMLException &) {
        return false;
    }
}

// Saves the tree and reads it back into Wieder; false when the saved bytes are ambiguous.
bool Zurueck(TXMLParser &P, TXMLTag &Baum, const std::string &Datei, TXMLTag &Wieder)
{
    FUZZ_CHECK(P.SaveToFile(&Baum, Datei, false, false));
    std::string Bytes;
    FUZZ_CHECK(ReadFileBytes(Datei, Bytes));
    if (FuzzMehrdeutig(Bytes)) return false;
    FUZZ_CHECK(Laden(P, Datei, Wieder) || Baum.Items.Count() == 0);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TFuzzScratch &Scratch = TFuzzScratch::Get();
    TXMLParser P;
    TXMLTag Wurzel;
    const bool Gelesen = Laden(P, Scratch.Write("eingabe.xml", FuzzBytes(Data, Size)), Wurzel);
    // The text reader on its own, without the file's line rules.
    {
        TXMLTag Frei;
        (void)P.ParseText(std::string(FuzzBytes(Data, Size)), &Frei);
    }
    if (!Gelesen || FuzzXmlUnfest(Wurzel)) return 0;

    TXMLTag Wieder, Zweimal;
    if (!Zurueck(P, Wurzel, Scratch.File("wieder.xml"), Wieder)) return 0;
    FUZZ_CHECK(FuzzXmlForm(Wieder, false) == FuzzXmlElemente(Wurzel));
    if (!Zurueck(P, Wieder, Scratch.File("zweimal.xml"), Zweimal)) return 0;
    FUZZ_CHECK(FuzzXmlForm(Zweimal) == FuzzXmlForm(Wieder));
    return 0;
}
