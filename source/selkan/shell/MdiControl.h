#pragma once
// Window tree of the main program: the frame, its document windows and their schematic windows,
// all children of one MDI area. Each window holds a control that knows its parent and children,
// the active child and the active document below it, and detaches the window when it closes.
#include <functional>
#include <string>
#include <vector>

class TMdiControl;

// What the bookkeeping needs to know of a window.
class TMdiWindow {
public:
    virtual ~TMdiWindow() = default;
    virtual bool IsDocForm() const { return false; }
    // The window's control; nullptr for a window that has none.
    virtual TMdiControl *MdiControl() { return nullptr; }
    // Project text of a document window.
    virtual std::string ProjectText() const { return {}; }
};

inline TMdiControl *GetMdiControl(TMdiWindow *Form) { return Form ? Form->MdiControl() : nullptr; }
inline bool IsDocForm(const TMdiWindow *Form) { return Form && Form->IsDocForm(); }

class TMdiControl {
public:
    using TEvent = std::function<void(TMdiWindow *)>;

    // Registers Form with the parent's control and makes it active in every ancestor.
    TMdiControl(TMdiWindow *Form, TMdiWindow *ParentForm);
    ~TMdiControl();
    TMdiControl(const TMdiControl &) = delete;
    TMdiControl &operator=(const TMdiControl &) = delete;

    TMdiWindow *Form() const { return FForm; }
    TMdiWindow *ParentForm() const { return FParent; }
    TMdiWindow *GetActiveChild() const { return FActiveChild; }
    TMdiWindow *GetActiveDocForm() const { return FActiveDoc; }
    const std::vector<TMdiWindow *> &Children() const { return FChildren; }
    const std::vector<TMdiWindow *> &Documents() const { return FDocs; }
    int ChildCount() const { return FChildCount; }
    int DocCount() const { return FDocCount; }
    int Level() const { return FLevel; }
    bool Detached() const { return FDetached; }
    bool Closing() const { return FClosing; }

    void AddChild(TMdiWindow *Form);
    void RemoveChild(TMdiWindow *Form);
    void SetActiveChild(TMdiWindow *Form);
    void ActivateInParents();
    // Once: leaves the parent's control.
    void Detach();
    void ClearEvents();

    // The window's close steps: the query asks the window's own handler (none: agreed) and marks
    // the control closing on agreement; the close detaches.
    bool FormCloseQuery(const std::function<bool()> &OwnQuery);
    void FormClose();

    TEvent OnChildAdded, OnChildRemoved, OnDocAdded, OnDocRemoved, OnActiveChildChanged, OnActiveDocChanged;

private:
    static void Fire(const TEvent &E, TMdiWindow *W)
    {
        if (E) E(W);
    }

    TMdiWindow *FForm;
    TMdiWindow *FParent;
    std::vector<TMdiWindow *> FChildren, FDocs;
    TMdiWindow *FActiveChild = nullptr, *FActiveDoc = nullptr;
    int FChildCount = 0, FDocCount = 0, FLevel = 0;
    bool FAttached = true, FDetached = false, FClosing = false;
};
