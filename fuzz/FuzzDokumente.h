#pragma once
// Documents of the test data as the frame for the section readers (":Kin", ":OptiDat") and the
// pole file, which read against a document's structure and positions. Loaded once per process.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"

inline const std::vector<std::unique_ptr<TGetriebeDaten>> &FuzzDokumente()
{
    static const std::vector<std::unique_ptr<TGetriebeDaten>> Dokumente = [] {
        static const char *const Namen[] = {
            "skn/kurbel_polynom.skn",      "skn/kurbel_tabellen.skn",
            "skn/gleitstein_polynom.skn",  "skn/gleitstein_tabellen.skn",
            "skn/kolben_tabellen.skn",     "skn/zweikurbel_tabellen.skn",
            "skn/zweikurbel_uebersetzung.skn", "objective/viergelenk_bahn.skn",
        };
        std::vector<std::unique_ptr<TGetriebeDaten>> V;
        for (const char *N : Namen) {
            auto D = GetriebeDatenNew();
            FUZZ_CHECK(D != nullptr);
            GetriebeDatenClear(*D);
            FUZZ_CHECK(GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/" + N, true));
            V.push_back(std::move(D));
        }
        return V;
    }();
    return Dokumente;
}

// Numbers go to the files with 15 significant digits: equal within the model's tolerance of
// 1e-6 or within those digits.
inline bool FuzzGleich(double A, double B)
{
    if (A == B) return true;
    const double d = std::fabs(A - B);
    return d <= 1e-6 || d <= 1e-14 * std::fmax(std::fabs(A), std::fabs(B));
}

// Points of the forces that act: a descriptor may name a point of a group the linkage does not
// have; it is read as set but carries no values and is not written back.
inline int FuzzKraftPunkte(const TAeussereKraefte &F, int Gruppen)
{
    int n = 0;
    for (int i = 1; i <= Gruppen && i <= MaxDGB; ++i)
        for (int p = KraftK; p <= KraftS; ++p) n += F.Angriff[i][p].Gesetzt ? 1 : 0;
    return n;
}
