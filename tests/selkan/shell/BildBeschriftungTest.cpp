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
    for (const TPlatzFall &F : Faelle) {
        // The labels before stand where they are wished; the one looked at comes last.
        std::vector<TBeschriftung> Texte;
        for (const TBildRechteck &B : F.Belegt) Texte.push_back({B, {}, false});
        Texte.push_back({F.Wunsch, {}, false});
        const TPlatzRegeln R{F.Abstand, F.Abstand, 10, 30};
        const std::vector<TBildRechteck> Platz = BeschriftungenPlatzieren(Texte, F.Formen, Rahmen, R);
        ASSERT_EQ(Platz.size(), Texte.size()) << F.Name;
        EXPECT_EQ(Platz.back(), F.Erwartet) << F.Name;
    }
}

TEST(BildBeschriftung, NothingFreeWithinReachKeepsTheWish)
{
    const TBeschriftung Wunsch[] = {{{40, 40, 50, 50}, {}, false}};
    // A label larger than the picture, and a label inside a joint wider than the reach.
    EXPECT_EQ(BeschriftungenPlatzieren(Wunsch, {}, {0, 0, 5, 5}, {1, 1, 10, 30}).front(), Wunsch[0].Wunsch);
    const TBildForm Gross[] = {Kreis(45, 45, 40)};
    EXPECT_EQ(BeschriftungenPlatzieren(Wunsch, Gross, {0, 0, 100, 100}, {1, 1, 10, 20}).front(), Wunsch[0].Wunsch);
}

// The whole picture at once: the line y = 15 (1 wide each side), 1 clear of shapes and labels.
TEST(BildBeschriftung, PlacesEveryLabelOfAPicture)
{
    const TBildRechteck Rahmen{0, 0, 100, 100};
    struct TFall {
        const char *Name;
        std::vector<TBildForm> Formen;
        std::vector<TBeschriftung> Texte;
        double Naehe;
        std::vector<TBildRechteck> Erwartet;
    };
    const TBildForm Linie = Strich(0, 15, 100, 15, 1);
    const TFall Faelle[] = {
        // The first would go up by 7, where the second is wished and free; the second keeps its
        // place and the first goes down by 7 instead.
        {"a label free where wished keeps it",
         {Linie},
         {{{10, 10, 20, 20}, {}, false}, {{10, 0, 20, 8}, {}, false}},
         10,
         {{10, 17, 20, 27}, {10, 0, 20, 8}}},
        // Up by 7 leaves the named joint at 15,30 (radius 1) 16 away, more than 5; down by 7 it is 2.
        {"near what it names: down, not up",
         {Linie, Kreis(15, 30, 1)},
         {{{10, 10, 20, 20}, {1}, false}},
         5,
         {{10, 17, 20, 27}}},
        // A circled number on the link y = 50 may cover it, but not the stroke x = 50 across it:
        // 1 clear of that means 7 to either side, its centre stays within the link's width.
        {"circled number slides along its link",
         {Strich(0, 50, 100, 50, 1), Strich(50, 0, 50, 100, 1)},
         {{{45, 45, 55, 55}, {0}, true}},
         5,
         {{38, 45, 48, 55}}},
        // A named joint that is not the first shape named is covered like the link.
        {"circled number may cover all it names",
         {Strich(0, 50, 100, 50, 1), Kreis(50, 50, 3)},
         {{{45, 45, 55, 55}, {0, 1}, true}},
         5,
         {{45, 45, 55, 55}}},
        // The block 30 … 70 square, its outline 1 wide, a rod y = 50 through it that is another
        // link's. Wished half over its left edge, the number goes right until it is inside, off
        // the outline's ink; the rod stays 1 clear below it.
        {"circled number on a block stands inside it",
         {{TBildForm::Flaeche, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}, 1}, Strich(0, 50, 100, 50, 1)},
         {{{25, 35, 35, 45}, {0}, true}},
         5,
         {{31, 35, 41, 45}}},
        // Wished on the rod in the block's middle: up off the rod, still inside.
        {"circled number on a block clears the rod through it",
         {{TBildForm::Flaeche, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}, 1}, Strich(0, 50, 100, 50, 1)},
         {{{45, 45, 55, 55}, {0}, true}},
         5,
         {{45, 38, 55, 48}}},
        // The block 40 … 60 has no room beside the rod: the number stands just clear above it.
        {"circled number beside a block too small for it",
         {{TBildForm::Flaeche, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}, 1}, Strich(0, 50, 100, 50, 1)},
         {{{45, 45, 55, 55}, {0}, true}},
         5,
         {{45, 28, 55, 38}}},
    };
    for (const TFall &F : Faelle)
        EXPECT_EQ(BeschriftungenPlatzieren(F.Texte, F.Formen, Rahmen, {1, 1, F.Naehe, 30}), F.Erwartet) << F.Name;
}
