#include "vortan/engine/VortanHilfe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(VortanHilfe, AnchorsOfTheHelpPage)
{
    struct Case {
        int Context;
        const char *Anchor;
    } Cases[] = {
        {VortanHilfeThemen, "themen"},
        {522400, "zf-grafik-2d"},             // graphic window, 2D page
        {522300, "zf-grafik-3d"},             // graphic window, 3D page
        {522500, "zf-grafik-einstellungen"},  // its options dialog
        {522600, "zf-grafik-farben"},         // the colour legend
        {510000, "themen"},                   // no topic of its own yet
        {0, "themen"},
    };
    std::ifstream F(BVK_TEST_DATA "/../../source/selkan/hilfe/selkanhilfe.html");
    ASSERT_TRUE(F);
    std::stringstream Page;
    Page << F.rdbuf();
    for (const Case &C : Cases) {
        EXPECT_EQ(VortanHilfeAnker(C.Context), C.Anchor) << C.Context;
        // Every anchor is on the page.
        EXPECT_NE(Page.str().find(std::string("id=\"") + C.Anchor + "\""), std::string::npos) << C.Anchor;
    }
}
