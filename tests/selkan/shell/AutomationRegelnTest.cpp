/*
 * Checks the rules that decide whether an automation call is admitted, in two ways. The first test
 * feeds a table of calls to AutoAufrufPruefen, where each call names an object, a member, an
 * argument signature, whether the document is open, whether the caller is VORTAN and whether an
 * optimisation runs. An admitted call must give an empty string; a refused one must give a text
 * containing the expected phrase. The second test reads the shared D-Bus style XML interface
 * description and checks that AutoMemberSuchen knows every method of the three mapped interfaces,
 * with the same input signature, and that AutoMembers has exactly as many entries.
 */
#include "selkan/shell/AutomationRegeln.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {
// Only these fragments are searched for in a refusal, so the full messages around them can change
// without breaking the test.
const std::string Unbekannt = "kennt die Funktion", Argumente = "Falsche Argumente", Geschlossen = "nicht mehr geöffnet",
                  NurVortan = "darf nur VORTAN", KeineOpti = "keine externe Optimierung";
}

TEST(AutomationRegeln, AdmitsACallOrNamesWhyNot)
{
    using O = TAutoObjekt;
    // One table row: the call's target, member and signature, the three state flags copied into
    // TAutoAufruf, and the expected outcome.
    struct TFall {
        O Objekt;
        const char *Member, *Signatur;
        bool Offen, Vortan, Laeuft;
        std::string Erwartet;  // "" admitted, else a part of the refusal
    };
    // The rows also fix the order of checks: a closed document refuses before the caller is
    // checked, and an unknown member or wrong signature refuses whatever the flags are. A reading
    // member of the optimisation, such as MueMinSoll, gets KeineOpti rather than NurVortan when no
    // optimisation runs and the caller is not VORTAN.
    const std::vector<TFall> Faelle = {
        // Reading members are open to every caller.
        {O::Application, "Documents", "", true, false, false, ""},
        {O::Application, "BringToFront", "", true, false, false, ""},
        {O::Application, "SelkanDocumentLoadFromFile", "s", true, false, false, ""},
        {O::Documents, "Count", "", true, false, false, ""},
        {O::Documents, "Item", "i", true, false, false, ""},
        {O::Documents, "CurrentDocument", "", true, false, false, ""},
        {O::Document, "ProjectName", "", true, false, false, ""},
        {O::Document, "HasOptimizationProject", "", true, false, false, ""},
        {O::Document, "FehlerKriterium", "", true, false, false, ""},
        {O::Document, "TemporaryProjectFile", "", true, false, true, ""},
        {O::Document, "MueMinSoll", "", true, false, true, ""},
        {O::Document, "MueMinSollRestriktEnabled", "", true, false, true, ""},
        // Members that change state: only the workbench.
        {O::Application, "Quit", "", true, true, false, ""},
        {O::Application, "Quit", "", true, false, false, NurVortan},
        {O::Application, "Close", "", true, false, false, NurVortan},
        {O::Document, "SaveOptimization", "", true, true, true, ""},
        {O::Document, "SaveOptimization", "", true, false, true, NurVortan},
        {O::Document, "AbortOptimization", "", true, false, true, NurVortan},
        {O::Document, "AbortOptimization", "", true, true, true, ""},
        // Values of a running optimisation only while one runs.
        {O::Document, "SaveOptimization", "", true, true, false, KeineOpti},
        {O::Document, "AbortOptimization", "", true, true, false, KeineOpti},
        {O::Document, "TemporaryProjectFile", "", true, true, false, KeineOpti},
        {O::Document, "MueMinSoll", "", true, false, false, KeineOpti},
        {O::Document, "MueMinSollRestriktEnabled", "", true, false, false, KeineOpti},
        // A closed document answers nothing, not even for the workbench.
        {O::Document, "ProjectName", "", false, true, false, Geschlossen},
        {O::Document, "SaveOptimization", "", false, true, true, Geschlossen},
        // Wrong arguments and unknown members.
        {O::Documents, "Item", "s", true, false, false, Argumente},
        {O::Documents, "Item", "", true, false, false, Argumente},
        {O::Documents, "Count", "i", true, false, false, Argumente},
        {O::Application, "SelkanDocumentLoadFromFile", "", true, false, false, Argumente},
        {O::Document, "Quit", "", true, true, false, Unbekannt},
        {O::Documents, "ProjectName", "", true, false, false, Unbekannt},
        {O::Application, "Count", "", true, false, false, Unbekannt},
        {O::Application, "", "", true, true, true, Unbekannt},
    };
    // Each row gets a fresh TAutoAufruf, so no flag carries over from the row before.
    for (const TFall &F : Faelle) {
        TAutoAufruf A;
        A.Objekt = F.Objekt;
        A.Member = F.Member;
        A.Signatur = F.Signatur;
        A.DokumentOffen = F.Offen;
        A.VonVortan = F.Vortan;
        A.OptimierungLaeuft = F.Laeuft;
        const std::string R = AutoAufrufPruefen(A);
        // An admitted call must return exactly "", while a refusal is matched only by substring;
        // on failure the member and signature name the failing row.
        if (F.Erwartet.empty())
            EXPECT_EQ(R, "") << F.Member << " (" << F.Signatur << ")";
        else
            EXPECT_NE(R.find(F.Erwartet), std::string::npos) << F.Member << " (" << F.Signatur << "): " << R;
    }
}

// The members are the ones of the shared interface description, with its argument types.
TEST(AutomationRegeln, FollowTheInterfaceDescription)
{
    // The path climbs from the test data folder into the source tree, and the ASSERT stops the
    // test if the description file is missing.
    std::ifstream In(BVK_TEST_DATA "/../../source/shared/comautomation/BvkAutomation.xml");
    ASSERT_TRUE(In);
    std::stringstream S;
    S << In.rdbuf();
    const std::string Xml = S.str();
    // Only these three interfaces are checked; any other interface in the file is skipped by the
    // lookup below.
    const std::map<std::string, TAutoObjekt> Objekte = {{"org.bvk.Selkanw.ISelkanApplication", TAutoObjekt::Application},
                                                        {"org.bvk.Selkanw.ISelkanDocuments", TAutoObjekt::Documents},
                                                        {"org.bvk.Selkanw.ISelkanDocument", TAutoObjekt::Document}};
    size_t Anzahl = 0;
    // [\s\S] matches across newlines, and the lazy *? ends each match at the first closing tag, so
    // every interface body is captured on its own.
    const std::regex Interface(R"re(<interface name="([^"]+)">([\s\S]*?)</interface>)re");
    // Matches both a self-closing method with no arguments and one with a body; group 3 holds the
    // body and stays empty in the self-closing case.
    const std::regex Methode(R"re(<method name="(\w+)"\s*(/>|>([\s\S]*?)</method>))re");
    // Only in arguments count, so out arguments do not enter the signature. The pattern expects
    // type to come before direction inside the tag.
    const std::regex EinArg(R"re(<arg [^>]*type="([^"]+)" direction="in")re");
    for (auto i = std::sregex_iterator(Xml.begin(), Xml.end(), Interface); i != std::sregex_iterator(); ++i) {
        const auto o = Objekte.find((*i)[1]);
        if (o == Objekte.end()) continue;
        const std::string Body = (*i)[2];
        for (auto m = std::sregex_iterator(Body.begin(), Body.end(), Methode); m != std::sregex_iterator(); ++m) {
            const std::string Name = (*m)[1], Args = (*m)[3];
            std::string Sig;
            // The signature is the concatenation of the in-argument type codes in order. For
            // example, one string argument gives "s", and a self-closing method gives "".
            for (auto a = std::sregex_iterator(Args.begin(), Args.end(), EinArg); a != std::sregex_iterator(); ++a) Sig += (*a)[1];
            // ASSERT_NE ends the test at the first described member that the rules do not know, so
            // the later lines never dereference a null pointer.
            const TAutoMember *M = AutoMemberSuchen(o->second, Name);
            ASSERT_NE(M, nullptr) << Name;
            EXPECT_EQ(Sig, M->Signatur) << Name;
            ++Anzahl;
        }
    }
    // Every described member was found above, so equal counts mean the rule table lists no member
    // beyond the description, unless a description entry appears twice.
    EXPECT_EQ(Anzahl, AutoMembers().size());
}
