#pragma once
// A shown paint box of 201 x 101 pixels whose fitted window is exactly 0..200 x 0..100 (one
// pixel per world unit), for the paint box and graph box tests.
#include "shared/graphics/PaintWC.h"

#include <vector>

struct TPaintBoxFixture {
    TPaintBoxWC B;
    // Collection (may be nullptr) is handed to the box before the first paint.
    explicit TPaintBoxFixture(OTGraphCollection *Collection = nullptr)
    {
        B.resize(201, 101);
        if (Collection) B.SetGraphCollection(Collection);
        B.OnInitWinWC = [](QObject *, double &xmin, double &ymin, double &xmax, double &ymax) {
            xmin = 0;
            ymin = 0;
            xmax = 200;
            ymax = 100;
        };
        B.show();
        B.PaintNow();
    }
    // The device lines of one paint of the box.
    std::vector<std::vector<int>> Lines()
    {
        TRecordingDevice rec;
        B.PaintTo(rec);
        std::vector<std::vector<int>> r;
        for (auto *c : rec.CallsOf("Line")) r.push_back(c->Args);
        return r;
    }
};
