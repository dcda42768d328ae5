#pragma once
// A screen paint cycle of the canvas on a recording device, for tests that check what the canvas
// or a drawing object draws.
#include "shared/graphics/CanvWC.h"

#include <string>

// W x H pixels showing Window, by default without isotropic widening, so that one world unit is
// (W - 1) / (xmax - xmin) pixels. What the set-up drew is cleared.
struct TRecordingCycle {
    TRecordingDevice Rec;
    TCanvasWC Canvas;
    TRecordingCycle(int W, int H, TRectWC Window, bool Iso = false, bool Nice = false, double Aspect = 1.0)
    {
        TPaintParamsWC p;
        p.Window = Window;
        p.Isotropic = Iso;
        p.NiceScale = Nice;
        p.AspectRatio = Aspect;
        p.Device = &Rec;
        p.Width = W;
        p.Height = H;
        Canvas.BeginPaint(p);
        Rec.Clear();
    }
    ~TRecordingCycle() { Canvas.EndPaint(); }
    TRecordingCycle(const TRecordingCycle &) = delete;
    TRecordingCycle &operator=(const TRecordingCycle &) = delete;

    // The first text call with this text, nullptr when there is none.
    const TDrawCall *TextCall(const std::string &T) const
    {
        for (const TDrawCall &c : Rec.Calls)
            if (c.Op == "Text" && c.Text == T) return &c;
        return nullptr;
    }
    // The line drawn between the two device points (either direction), nullptr when there is none.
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
