#include "bvkstart/MainFormLayout.h"

#include <gtest/gtest.h>

namespace {

struct TFall {
    const char *Name;
    QSize Client;
    QRect Background;
};

// Picture 1500 x 1000 (ratio 2/3), logo 206 x 60, header 19 high, title 70 high, buttons 150 x 44.
TMainFormLayoutInput Eingabe(QSize Client)
{
    TMainFormLayoutInput In;
    In.Client = Client;
    In.Picture = QSize(1500, 1000);
    In.Logo = QSize(206, 60);
    In.FakHeight = 19;
    In.TitleHeight = 70;
    In.Button = QSize(150, 44);
    return In;
}

} // namespace

TEST(MainFormLayout, BackgroundCoversClientTable)
{
    // Expected values computed by hand: taller than 2/3 -> full height, centred; flatter ->
    // full width, bottom aligned; halves rounded to even.
    const TFall Faelle[] = {
        // 566/808 > 2/3: width 1500*566/1000 = 849, left (808-849)/2 = -20.5 -> -20
        {"design size", {808, 566}, {-20, 0, 849, 566}},
        // 800/1280 < 2/3: height 1000*1280/1500 = 853.33 -> 853, top 800-853.33 -> -53
        {"wider than the picture", {1280, 800}, {0, -53, 1280, 853}},
        {"exactly matching", {1200, 800}, {0, 0, 1200, 800}},
        // width 1500*900/1000 = 1350, left (400-1350)/2 = -475
        {"taller than the picture", {400, 900}, {-475, 0, 1350, 900}},
        // width 1.5 -> 2, left -0.25 -> 0
        {"one pixel", {1, 1}, {0, 0, 2, 1}},
        // height 1000*1920/1500 = 1280, top 1080-1280 = -200
        {"full HD", {1920, 1080}, {0, -200, 1920, 1280}},
        {"empty client", {0, 0}, {}},
        {"no height", {300, 0}, {}},
    };
    for (const TFall &F : Faelle) {
        SCOPED_TRACE(F.Name);
        const TMainFormLayout L = MainFormLayout(Eingabe(F.Client));
        EXPECT_EQ(L.Background, F.Background);
        if (!F.Background.isEmpty()) {
            // Covers the client area completely.
            EXPECT_TRUE(L.Background.contains(QRect(QPoint(0, 0), F.Client)));
        }
    }
}

TEST(MainFormLayout, ComponentsFollowTheWindowEdges)
{
    const struct {
        QSize Client;
        int LinieBreite, TitelBreite, ButtonTop, VortanLeft;
    } Faelle[] = {
        {{808, 566}, 728, 768, 498, 618},
        {{1280, 800}, 1200, 1240, 732, 1090},
        // Tiny: widths stop at zero, the buttons leave the window (no clamping there).
        {{50, 30}, 0, 10, -38, -140},
        {{0, 0}, 0, 0, -68, -190},
    };
    for (const auto &F : Faelle) {
        SCOPED_TRACE(F.Client.width());
        const TMainFormLayout L = MainFormLayout(Eingabe(F.Client));
        EXPECT_EQ(L.Logo, QRect(40, 24, 206, 60));
        EXPECT_EQ(L.LinieOben, QRect(40, 102, F.LinieBreite, 1));
        EXPECT_EQ(L.Fak, QPoint(40, 104));
        EXPECT_EQ(L.Inst, QPoint(248, 104));
        EXPECT_EQ(L.LinieUnten, QRect(40, 104 + 19 + 2, F.LinieBreite, 1));
        EXPECT_EQ(L.Title, QRect(40, 160, F.TitelBreite, 70));
        EXPECT_EQ(L.StartSelkan, QRect(40, F.ButtonTop, 150, 44));
        EXPECT_EQ(L.StartVortan, QRect(F.VortanLeft, F.ButtonTop, 150, 44));
    }
}

TEST(MainFormLayout, EmptyPictureGivesNoBackground)
{
    TMainFormLayoutInput In = Eingabe({800, 600});
    In.Picture = QSize(0, 0);
    EXPECT_TRUE(MainFormLayout(In).Background.isEmpty());
    In.Picture = QSize(100, 0);
    EXPECT_TRUE(MainFormLayout(In).Background.isEmpty());
}
