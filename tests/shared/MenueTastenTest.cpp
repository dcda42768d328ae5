/*
 * Feeds TMenueTasten sequences of key and mouse events and checks whether the last event opens the
 * menu bar. Each case starts from a fresh TMenueTasten, because a pressed Alt is remembered across
 * calls. The second release and the Alt after a mnemonic show that remembered state.
 */
#include "shared/MenueTasten.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using E = TMenueTasten::TEreignis;

struct TFall {
    const char *Name;
    std::vector<std::pair<E, bool>> Folge;  // event, other modifiers held
    bool Oeffnet;                           // after the last event
};

} // namespace

TEST(MenueTasten, WhichSequencesOpenTheMenuBar)
{
    // A lone Alt opens the bar only if nothing came between press and release: no other key,
    // click, leaving the window or other modifier. After a mnemonic, the next clean Alt press
    // still opens it.
    const TFall Faelle[] = {
        {"F10", {{E::F10Drueck, false}}, true},
        {"Shift+F10", {{E::F10Drueck, true}}, false},
        {"lone Alt", {{E::AltDrueck, false}, {E::AltLos, false}}, true},
        {"Alt+F (a mnemonic)", {{E::AltDrueck, false}, {E::AndereTaste, false}, {E::AltLos, false}}, false},
        {"Ctrl+Alt", {{E::AltDrueck, true}, {E::AltLos, true}}, false},
        {"Alt, click", {{E::AltDrueck, false}, {E::Maus, false}, {E::AltLos, false}}, false},
        {"Alt+Tab to another window", {{E::AltDrueck, false}, {E::Verlassen, false}, {E::AltLos, false}}, false},
        {"release without press", {{E::AltLos, false}}, false},
        {"second release", {{E::AltDrueck, false}, {E::AltLos, false}, {E::AltLos, false}}, false},
        {"Alt again after a mnemonic", {{E::AltDrueck, false}, {E::AndereTaste, false}, {E::AltLos, false},
                                        {E::AltDrueck, false}, {E::AltLos, false}}, true},
    };
    for (const TFall &F : Faelle) {
        TMenueTasten M;
        bool Offen = false;
        // Offen keeps only the last return value, so what earlier events return is not checked.
        for (const auto &[Ereignis, Andere] : F.Folge) Offen = M.Ereignis(Ereignis, Andere);
        EXPECT_EQ(Offen, F.Oeffnet) << F.Name;
    }
}
