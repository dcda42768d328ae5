/*
 * Keeps the parent and child bookkeeping of a window tree. Constructing a control registers its
 * window with the parent's control and makes it active in every ancestor. Detach, reached from
 * both FormClose and the destructor, removes the window from the parent again. Add and remove keep
 * a child list and a document list with their counts and fire the matching events. Removal clears
 * the active pointers before the lists shrink. FormCloseQuery drops all of this control's events
 * once closing is agreed, so this control fires nothing afterwards.
 */
#include "selkan/shell/MdiControl.h"

#include <algorithm>

namespace {
void Erase(std::vector<TMdiWindow *> &L, TMdiWindow *W)
{
    // Erase-remove drops every occurrence of W, so a window listed twice leaves in one call.
    L.erase(std::remove(L.begin(), L.end(), W), L.end());
}
} // namespace

TMdiControl::TMdiControl(TMdiWindow *Form, TMdiWindow *ParentForm) : FForm(Form), FParent(ParentForm)
{
    // The level is one more than the parent's; a window whose parent has no control stays at level
    // 0.
    if (TMdiControl *p = GetMdiControl(FParent)) {
        FLevel = p->Level() + 1;
        p->AddChild(FForm);
    }
    // Runs after the registration, so the parent's lists already hold the window when it becomes
    // the active child.
    ActivateInParents();
}

TMdiControl::~TMdiControl() { Detach(); }

void TMdiControl::AddChild(TMdiWindow *Form)
{
    if (!Form) return;
    ++FChildCount;
    FChildren.push_back(Form);
    Fire(OnChildAdded, Form);
    if (IsDocForm(Form)) {
        ++FDocCount;
        FDocs.push_back(Form);
        Fire(OnDocAdded, Form);
    }
}

void TMdiControl::RemoveChild(TMdiWindow *Form)
{
    if (!Form) return;
    if (IsDocForm(Form)) {
        // The active document is cleared and announced before the document list shrinks; the event
        // receives the leaving window.
        if (FActiveDoc == Form) {
            FActiveDoc = nullptr;
            Fire(OnActiveDocChanged, Form);
        }
        // The count drops by one whether or not Form is listed, and it never goes below 0.
        FDocCount = std::max(0, FDocCount - 1);
        Erase(FDocs, Form);
        Fire(OnDocRemoved, Form);
    }
    if (FActiveChild == Form) {
        FActiveChild = nullptr;
        Fire(OnActiveChildChanged, Form);
    }
    FChildCount = std::max(0, FChildCount - 1);
    Erase(FChildren, Form);
    Fire(OnChildRemoved, Form);
}

void TMdiControl::SetActiveChild(TMdiWindow *Form)
{
    if (!Form) return;
    if (FActiveChild != Form) {
        FActiveChild = Form;
        Fire(OnActiveChildChanged, Form);
    }
    // Only a document window also becomes the active document; any other window leaves FActiveDoc
    // as it was.
    if (IsDocForm(Form) && FActiveDoc != Form) {
        FActiveDoc = Form;
        Fire(OnActiveDocChanged, Form);
    }
}

void TMdiControl::ActivateInParents()
{
    if (!FAttached || FDetached) return;
    TMdiWindow *below = FForm;
    TMdiWindow *up = FParent;
    // A window whose parent has no control ends the walk; the depth bounds a damaged tree.
    for (int depth = 0; up && depth < 64; ++depth) {
        TMdiControl *c = GetMdiControl(up);
        if (!c) break;
        c->SetActiveChild(below);
        below = up;
        up = c->ParentForm();
    }
}

void TMdiControl::Detach()
{
    if (FDetached) return;
    // Set before the removal, so a second call (the destructor after FormClose) returns at once.
    FDetached = true;
    if (FAttached)
        if (TMdiControl *p = GetMdiControl(FParent)) p->RemoveChild(FForm);
}

void TMdiControl::ClearEvents()
{
    OnChildAdded = OnChildRemoved = OnDocAdded = OnDocRemoved = OnActiveChildChanged = OnActiveDocChanged = nullptr;
}

bool TMdiControl::FormCloseQuery(const std::function<bool()> &OwnQuery)
{
    // An empty OwnQuery counts as agreement.
    const bool can = OwnQuery ? OwnQuery() : true;
    if (can) {
        FClosing = true;
        ClearEvents();
    }
    return can;
}

void TMdiControl::FormClose() { Detach(); }
