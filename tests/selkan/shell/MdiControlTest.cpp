/*
 * Tests the window tree and the document list. Each Fenster owns a TMdiControl that it creates
 * with its parent window, and the fixture builds a frame with two documents, the first holding a
 * schematic window. A callback on the frame records the active document's name on every change, so
 * the tests can check both the state and the sequence of notifications. Other tests check levels
 * and counts, activation walking up to the frame, closing, and ignoring null or unknown windows.
 * The parameterised table drives TSelkanDocuments through add, remove and current steps and counts
 * its change notifications. The last test checks the debug lines and that ids stay with their
 * documents.
 */
#include "selkan/shell/MdiControl.h"
#include "selkan/shell/SelkanDocuments.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A minimal window: IsDocForm decides whether it counts as a document, and MdiControl returns null
// until Oeffnen has created the control, which the window owns.
struct Fenster : TMdiWindow {
    Fenster(bool Doc, std::string Name) : Doc_(Doc), Name_(std::move(Name)) {}
    bool IsDocForm() const override { return Doc_; }
    TMdiControl *MdiControl() override { return Ctl.get(); }
    std::string ProjectText() const override { return Name_; }
    void Oeffnen(TMdiWindow *Parent) { Ctl = std::make_unique<TMdiControl>(this, Parent); }
    std::unique_ptr<TMdiControl> Ctl;
    bool Doc_;
    std::string Name_;
};

// A frame with two documents, the first with a schematic window.
struct Baum : ::testing::Test {
    // Outlives the windows: their controls report to it while they are freed.
    std::vector<std::string> Aktiv;
    // Members are destroyed in reverse order, so the schematic and the documents go before the
    // windows they were opened in.
    Fenster Haupt{false, "Haupt"}, D1{true, "Projekt 1"}, D2{true, "Projekt 2"}, S1{false, "Schema 1"};
    void SetUp() override
    {
        Haupt.Oeffnen(nullptr);
        // The callback is set before any child is opened, so attaching the documents already fires
        // it; "-" is recorded when no document is active.
        Haupt.Ctl->OnActiveDocChanged = [this](TMdiWindow *) {
            TMdiWindow *a = Haupt.Ctl->GetActiveDocForm();
            Aktiv.push_back(a ? a->ProjectText() : "-");
        };
        // D2 is opened last, so it starts as the frame's active document.
        D1.Oeffnen(&Haupt);
        S1.Oeffnen(&D1);
        D2.Oeffnen(&Haupt);
    }
};

TEST_F(Baum, LevelsCountsAndActivationWalkUp)
{
    // Level counts the windows above; ChildCount counts all direct children, while DocCount counts
    // only document windows, so D1 with just the schematic has a DocCount of 0.
    EXPECT_EQ(Haupt.Ctl->Level(), 0);
    EXPECT_EQ(D1.Ctl->Level(), 1);
    EXPECT_EQ(S1.Ctl->Level(), 2);
    EXPECT_EQ(Haupt.Ctl->ChildCount(), 2);
    EXPECT_EQ(Haupt.Ctl->DocCount(), 2);
    EXPECT_EQ(D1.Ctl->ChildCount(), 1);
    EXPECT_EQ(D1.Ctl->DocCount(), 0);
    EXPECT_EQ(Haupt.Ctl->GetActiveDocForm(), &D2);
    // Activating the schematic window makes its document the active one of the frame.
    S1.Ctl->ActivateInParents();
    EXPECT_EQ(Haupt.Ctl->GetActiveDocForm(), &D1);
    EXPECT_EQ(D1.Ctl->GetActiveChild(), &S1);
    // Two entries come from opening D1 and D2 in SetUp, and the third comes from the activation
    // above.
    EXPECT_EQ(Aktiv, (std::vector<std::string>{"Projekt 1", "Projekt 2", "Projekt 1"}));
}

TEST_F(Baum, ClosingTheActiveDocumentLeavesNoneAndFiresOnce)
{
    // Drops the entries from SetUp so that only the notifications caused by the close are counted.
    Aktiv.clear();
    // Without an asking function the close is admitted. Afterwards the frame has no active
    // document rather than passing activation to D1, and it notifies exactly once.
    EXPECT_TRUE(D2.Ctl->FormCloseQuery(nullptr));
    D2.Ctl->FormClose();
    EXPECT_EQ(Haupt.Ctl->GetActiveDocForm(), nullptr);
    EXPECT_EQ(Haupt.Ctl->DocCount(), 1);
    EXPECT_EQ(Aktiv, (std::vector<std::string>{"-"}));
    D2.Ctl->Detach();  // a second detach does nothing
    EXPECT_EQ(Haupt.Ctl->ChildCount(), 1);
    // A refused close keeps the window attached and not closing.
    EXPECT_FALSE(D1.Ctl->FormCloseQuery([] { return false; }));
    EXPECT_FALSE(D1.Ctl->Closing());
    EXPECT_EQ(Haupt.Ctl->DocCount(), 1);
}

TEST(MdiControl, NullAndUnknownWindowsAreIgnored)
{
    // fremd is never opened, so it is not a child of h and removing it must change nothing.
    Fenster h{false, "h"}, fremd{true, "x"};
    h.Oeffnen(nullptr);
    h.Ctl->AddChild(nullptr);
    h.Ctl->RemoveChild(nullptr);
    h.Ctl->SetActiveChild(nullptr);
    h.Ctl->RemoveChild(&fremd);
    EXPECT_EQ(h.Ctl->ChildCount(), 0);
    EXPECT_EQ(h.Ctl->DocCount(), 0);
}

// The document list: each row an action sequence and the expected current entry afterwards.
struct ListenFall {
    const char *Name;
    std::vector<std::pair<char, int>> Schritte;  // 'a' add, 'r' remove, 'c' current (-1, 3 none), document index
    int Anzahl;
    const char *Aktuell;  // "" none
    // Number of OnChange calls expected over the whole sequence.
    int Aenderungen;
};

class Dokumentliste : public ::testing::TestWithParam<ListenFall> {};

TEST_P(Dokumentliste, Table)
{
    const ListenFall &f = GetParam();
    TSknDokument w[3];
    w[0].SetProjektText("A");
    w[1].SetProjektText("B");
    w[2].SetProjektText("C");
    TSelkanDocuments l;
    int n = 0;
    l.SetOnChange([&](TSelkanDocuments &) { ++n; });
    for (auto [op, i] : f.Schritte) {
        // Indices outside 0 to 2 become nullptr, so -1 and 3 test null handling.
        TSknDokument *x = i < 0 || i > 2 ? nullptr : &w[i];
        if (op == 'a') l.Add(x);
        if (op == 'r') l.Remove(x);
        if (op == 'c') l.SetCurrent(x);
    }
    EXPECT_EQ(l.Count(), f.Anzahl);
    EXPECT_EQ(l.Current() ? l.Current()->GetProjectName() : "", f.Aktuell);
    EXPECT_EQ(n, f.Aenderungen);
}

// From the rows: adding null or an already listed document is silent. Every remove and every
// SetCurrent notifies, even for an unlisted document or null. Removing the current document clears
// the current entry, removing another one keeps it, and SetCurrent with an unlisted document
// leaves none current.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Dokumentliste,
    ::testing::Values(
        ListenFall{"CurrentClosed", {{'a', 0}, {'a', 1}, {'c', 1}, {'r', 1}}, 1, "", 4},
        ListenFall{"ClosedBeforeCurrentKeepsIt", {{'a', 0}, {'a', 1}, {'a', 2}, {'c', 2}, {'r', 0}}, 2, "C", 5},
        ListenFall{"ClosedAfterCurrentKeepsIt", {{'a', 0}, {'a', 1}, {'c', 0}, {'r', 1}}, 1, "A", 4},
        ListenFall{"RemoveUnknownOnlyNotifies", {{'a', 0}, {'c', 0}, {'r', 1}}, 1, "A", 3},
        ListenFall{"NotADocumentIsRefused", {{'a', 3}, {'a', -1}}, 0, "", 0},
        ListenFall{"AddedTwiceCountsOnce", {{'a', 0}, {'a', 0}}, 1, "", 1},
        ListenFall{"CurrentOfUnlistedWindowIsNone", {{'a', 0}, {'c', 0}, {'c', 1}}, 1, "", 3},
        ListenFall{"CurrentNone", {{'a', 0}, {'c', 0}, {'c', -1}}, 1, "", 3},
        ListenFall{"EmptyListIsSafe", {{'r', 0}, {'c', 0}}, 0, "", 2}),
    [](const auto &i) { return std::string(i.param.Name); });

TEST(Dokumentliste, DebugLinesAndStableIds)
{
    TSknDokument a, b;
    a.SetProjektText("Projekt 1");
    b.SetProjektText("x.skn");
    TSelkanDocuments l;
    l.Add(&a);
    l.Add(&b);
    l.SetCurrent(&b);
    EXPECT_EQ(l.DebugLines(),
              (std::vector<std::string>{"Count: 2", "0 Projectname: Projekt 1", "1 Projectname: x.skn", "Current: x.skn"}));
    // The id stays with the document after an earlier entry is removed, so it is not a list index;
    // an index past the end returns null.
    const uint64_t id = l.Items(1)->Id();
    l.Remove(&a);
    EXPECT_EQ(l.Items(0)->Id(), id);
    EXPECT_EQ(l.Items(5), nullptr);
}

} // namespace
