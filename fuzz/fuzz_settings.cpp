// Loading the settings file: any bytes give a store that answers every question. The store saved
// and loaded again holds the same settings (a text value may lose blanks at its ends when it is
// long enough to be saved on a line of its own) and the same elements, and a second save and
// load changes nothing more.
#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzXml.h"
#include "shared/SknPreferences.h"
#include "shared/XMLHelpers.h"

namespace {

// Saves P and loads the file into Q; false when the saved bytes are ambiguous.
bool Zurueck(TSKNPreferences &P, const std::string &Datei, TSKNPreferences &Q)
{
    ::unlink(Datei.c_str());
    FUZZ_CHECK(P.SaveToFile(Datei));
    std::string Bytes;
    FUZZ_CHECK(ReadFileBytes(Datei, Bytes));
    if (FuzzMehrdeutig(Bytes)) return false;
    Q.LoadFromFile(Datei);
    return true;
}

bool GleicherWert(const TPrefVariant &A, const TPrefVariant &B, bool Genau)
{
    if (A == B) return true;
    return !Genau && A.IsText() && A.VarType() == B.VarType() &&
           Cp1252ToUtf8(Utf8ToCp1252(TrimBlanks(A.ToText()))) == TrimBlanks(B.ToText());
}

void GleicheEinstellungen(TSKNPreferences &P, TSKNPreferences &Q, bool Genau)
{
    for (int i = 0; i < P.ItemCount(); ++i) {
        const TPreferenceItem *It = P.Item(i);
        if (It->NotStored) continue;
        // The file knows its elements without ASCII case: an entry spelt in two ways is one.
        const TPreferenceItem *Gleich = Q.FindItem(It->Category, It->Name);
        for (int j = 0; !Gleich && j < Q.ItemCount(); ++j)
            if (XmlSameText(Q.Item(j)->Category, It->Category) && XmlSameText(Q.Item(j)->Name, It->Name))
                Gleich = Q.Item(j);
        FUZZ_CHECK(Gleich != nullptr);
        FUZZ_CHECK(GleicherWert(P.GetValue(It->Category, It->Name), Q.GetValue(Gleich->Category, Gleich->Name), Genau));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TFuzzScratch &Scratch = TFuzzScratch::Get();
    const std::string AppPath = Scratch.File("programm") + "/";
    TSKNPreferences P;
    RegisterSknDefaults(P, AppPath);
    P.LoadFromFile(Scratch.Write("settings.xml", FuzzBytes(Data, Size)));

    // What the programs ask after a load.
    for (int i = 0; i < P.ItemCount(); ++i) {
        const TPreferenceItem *It = P.Item(i);
        (void)P.GetValue(It->Category, It->Name);
        (void)P.GetInteger(It->Category, It->Name);
        (void)P.GetDouble(It->Category, It->Name);
        (void)P.GetBoolean(It->Category, It->Name);
        (void)P.GetText(It->Category, It->Name);
    }
    (void)P.LoadRecentSknFiles();
    (void)P.LoadRecentVtwFiles();
    (void)P.ReadSknSetting("Optionen", "PolAnalyse", "1");
    (void)P.ReadVtwSetting("Optionen", "Strategie", "0");

    TSKNPreferences Q, R;
    RegisterSknDefaults(Q, AppPath);
    // Elements whose names a save changes (see FuzzXmlName) change the tree around them.
    if (FuzzXmlUnfest(*P.Root())) return 0;
    for (int i = 0; i < P.ItemCount(); ++i)
        if (!FuzzXmlName(P.Item(i)->Category) || !FuzzXmlName(P.Item(i)->Name)) return 0;
    if (!Zurueck(P, Scratch.File("wieder.xml"), Q)) return 0;
    GleicheEinstellungen(P, Q, false);
    FUZZ_CHECK(FuzzXmlForm(*Q.Root(), false) == FuzzXmlElemente(*P.Root()));

    RegisterSknDefaults(R, AppPath);
    if (!Zurueck(Q, Scratch.File("zweimal.xml"), R)) return 0;
    GleicheEinstellungen(Q, R, true);
    FUZZ_CHECK(FuzzXmlForm(*R.Root()) == FuzzXmlForm(*Q.Root()));
    return 0;
}
