#pragma once
// When the keyboard opens a window's menu bar: F10 without modifiers, and Alt pressed and released
// with nothing in between (no other key, no click, the window not left meanwhile).

class TMenueTasten {
public:
    enum TEreignis {
        AltDrueck,    // Alt went down
        AltLos,       // Alt came up
        F10Drueck,    // F10 went down
        AndereTaste,  // any other key went down
        Maus,         // a mouse button went down
        Verlassen     // the window lost the keyboard
    };
    // Feeds one event; true when the menu bar opens now. Andere: other modifiers than Alt were
    // held (Ctrl+Alt is no lone Alt, Shift+F10 no F10).
    bool Ereignis(TEreignis E, bool Andere = false);

private:
    bool FAltAllein = false;
};
