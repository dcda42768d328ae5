#pragma once
// Analysed fixture documents and a recording paint cycle for the schematic and diagram tests.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "support/RecordingCycle.h"

#include <memory>
#include <string>
#include <string_view>

namespace schematest {

// A file below tests/data. Appended in place: GCC 12 at -O2 reports a false array bound in the
// inlined temporaries of a chain of "+".
inline std::string TestDatei(std::string_view Relativ)
{
    std::string P(BVK_TEST_DATA);
    P.append(Relativ);
    return P;
}

// A fixture of tests/data/schematic, read and analysed (poles included).
inline std::unique_ptr<TGetriebeDaten> Analysiert(const std::string &Name)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    if (!GetriebeDatenLaden(*D, TestDatei("/schematic/" + Name), true)) return nullptr;
    AnalyseAusfuehren(*D, true);
    return D;
}

// The recording paint cycle of the drawing tests.
using Aufnahme = TRecordingCycle;

} // namespace schematest
