#pragma once
// Analysed fixture documents and a recording paint cycle for the schematic and diagram tests.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "support/RecordingCycle.h"

#include <memory>
#include <string>

namespace schematest {

// A fixture of tests/data/schematic, read and analysed (poles included).
inline std::unique_ptr<TGetriebeDaten> Analysiert(const std::string &Name)
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    if (!GetriebeDatenLaden(*D, std::string(BVK_TEST_DATA) + "/schematic/" + Name, true)) return nullptr;
    AnalyseAusfuehren(*D, true);
    return D;
}

// The recording paint cycle of the drawing tests.
using Aufnahme = TRecordingCycle;

} // namespace schematest
