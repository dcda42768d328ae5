/*
 * Checks TRecentFileList. Adding a name moves it to the front, duplicates collapse, and names
 * compare byte for byte. The list is cut to its capacity, which SetNumFiles can lower.
 */
#include "shared/RecentFileList.h"

#include <gtest/gtest.h>

TEST(RecentFileList, NewestFirstWithoutDuplicates)
{
    TRecentFileList L(10);
    L.AddFile("/a/eins.skn");
    L.AddFile("/a/zwei.skn");
    L.AddFile("/a/eins.skn");
    EXPECT_EQ(L.Files(), (std::vector<std::string>{"/a/eins.skn", "/a/zwei.skn"}));
    EXPECT_EQ(L.GetFile(0), "/a/eins.skn");
    // An index past the end or a negative one gives an empty string.
    EXPECT_EQ(L.GetFile(2), "");
    EXPECT_EQ(L.GetFile(-1), "");
}

TEST(RecentFileList, NamesCompareExactly)
{
    // On Linux /a/X.skn and /a/x.skn are two files.
    TRecentFileList L(10);
    L.AddFile("/a/x.skn");
    L.AddFile("/a/X.skn");
    EXPECT_EQ(L.Count(), 2);
    EXPECT_FALSE(L.RemoveFile("/A/x.skn"));
    EXPECT_TRUE(L.RemoveFile("/a/x.skn"));
    EXPECT_EQ(L.Files(), std::vector<std::string>{"/a/X.skn"});
}

TEST(RecentFileList, TheEleventhDropsTheOldest)
{
    TRecentFileList L(10);
    // Eleven adds into a list of ten push out /f1, the first one added.
    for (int i = 1; i <= 11; ++i)
        L.AddFile("/f" + std::to_string(i));
    EXPECT_EQ(L.Count(), 10);
    EXPECT_EQ(L.GetFile(0), "/f11");
    EXPECT_EQ(L.GetFile(9), "/f2");
    // Lowering the capacity to three keeps the three newest names.
    L.SetNumFiles(3);
    EXPECT_EQ(L.Files(), (std::vector<std::string>{"/f11", "/f10", "/f9"}));
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
}

TEST(RecentFileList, AssignKeepsTheOrderAndCollapsesDuplicates)
{
    TRecentFileList L(3);
    // Assign keeps its input order, and the second /n1 collapses into the first. The capacity of
    // three then cuts /n4.
    L.Assign({"/n1", "/n2", "/n1", "/n3", "/n4"});
    EXPECT_EQ(L.Files(), (std::vector<std::string>{"/n1", "/n2", "/n3"}));
}
