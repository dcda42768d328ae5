#include "selkan/shell/BildBeschriftung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

TBildForm Strich(double x1, double y1, double x2, double y2, double Halb)
{
    return {TBildForm::Strich, {{x1, y1}, {x2, y2}}, Halb};
}

TBildForm Kreis(double x, double y, double r)
{
    return {TBildForm::Kreis, {{x, y}}, r};
}

struct TAbstandFall {
    const char *Name;
    TBildForm Form;
    double Erwartet;
};

struct TPlatzFall {
    const char *Name;
    TBildRechteck Wunsch;
    std::vector<TBildForm> Formen;
    std::vector<TBildRechteck> Belegt;
    double Abstand;
    TBildRechteck Erwartet;
};

}  // namespace

void PrintTo(const TBildRechteck &R, std::ostream *O)
{
    *O << R.Links << "," << R.Oben << " … " << R.Rechts << "," << R.Unten;
}

// Distances to the box 10 … 20 × 10 … 20.
TEST(BildBeschriftung, DistanceOfShapeAndBox)
{
    const TAbstandFall Faelle[] = {
        {"stroke through the box, both ends outside", Strich(0, 30, 30, 0, 0), 0},
        {"stroke beside the corner: corner to line x + y = 50, less half the width", Strich(0, 50, 50, 0, 1),
         10 / std::sqrt(2.0) - 1},
        {"stroke ending short of the box", Strich(0, 15, 4, 15, 0.5), 5.5},
        {"circle right of the box", Kreis(30, 15, 4), 6},
        {"circle holding the box", Kreis(15, 15, 20), 0},
        {"triangle right of the box", {TBildForm::Flaeche, {{25, 10}, {35, 10}, {30, 20}}, 0}, 5},
        {"the same with its outline 1 wide outside", {TBildForm::Flaeche, {{25, 10}, {35, 10}, {30, 20}}, 1}, 4},
        {"diamond round the box", {TBildForm::Flaeche, {{15, 0}, {30, 15}, {15, 30}, {0, 15}}, 0}, 0},
        {"diamond's edge off the corner: (20, 20) to line x + y = 45", {TBildForm::Flaeche, {{45, 0}, {60, 0}, {0, 60}, {0, 45}}, 0},
         5 / std::sqrt(2.0)},
    };
    const TBildRechteck Kasten{10, 10, 20, 20};
    for (const TAbstandFall &F : Faelle) EXPECT_NEAR(BildAbstand(F.Form, Kasten), F.Erwartet, 1e-9) << F.Name;
}

TEST(BildBeschriftung, NearestFreePlace)
{
    const TBildRechteck Rahmen{0, 0, 100, 100};
    const TPlatzFall Faelle[] = {
        {"free where wished", {10, 10, 20, 20}, {Strich(0, 40, 100, 40, 1)}, {}, 1, {10, 10, 20, 20}},
        // The line at y = 15, 1 wide each side, 1 clear: bottom at 13 or top at 17; up wins the tie.
        {"stroke across: up by 7", {10, 10, 20, 20}, {Strich(0, 15, 100, 15, 1)}, {}, 1, {10, 3, 20, 13}},
        // Straight out by radius, clearance and half the box (11) beats any slant (10 and 9 at best).
        {"joint under the label: up by 11", {45, 45, 55, 55}, {Kreis(50, 50, 5)}, {}, 1, {45, 34, 55, 44}},
        // 1 clear of the edge x + y = 80 needs dx + dy <= -30 - sqrt(2), so (-16, -16); straight up
        // past the tip 26.
        {"block under the label: off its edge",
         {45, 45, 55, 55},
         {{TBildForm::Flaeche, {{50, 30}, {70, 50}, {50, 70}, {30, 50}}, 0}},
         {},
         1,
         {29, 29, 39, 39}},
        // 1 clear of the label before: 11 off; up and left leave the picture.
        {"label before, picture edge: to the right", {10, 10, 20, 20}, {}, {{10, 10, 20, 20}}, 1, {21, 10, 31, 20}},
    };
    for (const TPlatzFall &F : Faelle)
        EXPECT_EQ(BeschriftungPlatzieren(F.Wunsch, F.Formen, F.Belegt, Rahmen, F.Abstand, 30), F.Erwartet) << F.Name;
}

TEST(BildBeschriftung, NothingFreeWithinReachKeepsTheWish)
{
    const TBildRechteck Wunsch{40, 40, 50, 50};
    // A label larger than the picture, and a label inside a joint wider than the reach.
    EXPECT_EQ(BeschriftungPlatzieren(Wunsch, {}, {}, {0, 0, 5, 5}, 1, 30), Wunsch);
    const TBildForm Gross[] = {Kreis(45, 45, 40)};
    EXPECT_EQ(BeschriftungPlatzieren(Wunsch, Gross, {}, {0, 0, 100, 100}, 1, 20), Wunsch);
}
