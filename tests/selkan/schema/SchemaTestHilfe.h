#pragma once
// Analysed fixture documents and a recording paint cycle for the schematic and diagram tests.
#include "shared/graphics/CanvWC.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"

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

// A screen cycle on a recording device of W x H pixels showing Window without isotropic
// widening, so that one world unit is (W - 1) / (xmax - xmin) pixels.
struct Aufnahme {
    TRecordingDevice Rec;
    TCanvasWC Canvas;
    Aufnahme(int W, int H, TRectWC Window)
    {
        TPaintParamsWC p;
        p.Window = Window;
        p.Isotropic = false;
        p.Device = &Rec;
        p.Width = W;
        p.Height = H;
        Canvas.BeginPaint(p);
        Rec.Clear();
    }
    ~Aufnahme() { Canvas.EndPaint(); }
    // The first text call with this text, nullptr when there is none.
    const TDrawCall *TextCall(const std::string &T) const
    {
        for (const TDrawCall &c : Rec.Calls)
            if (c.Op == "Text" && c.Text == T) return &c;
        return nullptr;
    }
    // Whether a line between the two device points was drawn (either direction), with the pen.
    const TDrawCall *LineCall(int X1, int Y1, int X2, int Y2) const
    {
        for (const TDrawCall &c : Rec.Calls) {
            if (c.Op != "Line") continue;
            const auto &a = c.Args;
            if ((a[0] == X1 && a[1] == Y1 && a[2] == X2 && a[3] == Y2) ||
                (a[0] == X2 && a[1] == Y2 && a[2] == X1 && a[3] == Y1))
                return &c;
        }
        return nullptr;
    }
};

} // namespace schematest
