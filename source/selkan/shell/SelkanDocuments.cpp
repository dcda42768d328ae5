/*
 * Owns one entry per open document, each with an id from a counter that only grows. It keeps the
 * current index in step with removals and calls the change handler after each Add, Remove and
 * SetCurrent.
 */
#include "selkan/shell/SelkanDocuments.h"

bool TSelkanDocuments::Add(TSknDokument *Dokument)
{
    if (!Dokument || IndexOf(Dokument) >= 0) return false;
    // Ids start at 1 and are never reused while the list lives, so a removed document's id makes
    // ItemById return nullptr.
    FItems.push_back(std::make_unique<TSelkanDocument>(Dokument, FNextId++));
    Changed();
    return true;
}

void TSelkanDocuments::Remove(const TSknDokument *Dokument)
{
    const int i = IndexOf(Dokument);
    if (i >= 0) {
        FItems.erase(FItems.begin() + i);
        // Removing the current entry leaves no current one. Removing an entry before it shifts the
        // index down: with current 3, removing index 1 makes it 2.
        if (i == FCurrent)
            FCurrent = -1;
        else if (i < FCurrent)
            --FCurrent;
    }
    // The handler runs even when the document was not listed.
    Changed();
}

void TSelkanDocuments::SetCurrent(const TSknDokument *Dokument)
{
    FCurrent = Dokument ? IndexOf(Dokument) : -1;
    Changed();
}

TSelkanDocument *TSelkanDocuments::Current() const { return Items(FCurrent); }

TSelkanDocument *TSelkanDocuments::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[static_cast<size_t>(Index)].get() : nullptr;
}

int TSelkanDocuments::IndexOf(const TSknDokument *Dokument) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Dokument() == Dokument) return static_cast<int>(i);
    return -1;
}

TSelkanDocument *TSelkanDocuments::ItemById(uint64_t Id) const
{
    for (const auto &e : FItems)
        if (e->Id() == Id) return e.get();
    return nullptr;
}

std::vector<std::string> TSelkanDocuments::DebugLines() const
{
    std::vector<std::string> l{"Count: " + std::to_string(Count())};
    for (int i = 0; i < Count(); ++i) l.push_back(std::to_string(i) + " Projectname: " + Items(i)->GetProjectName());
    if (const TSelkanDocument *c = Current()) l.push_back("Current: " + c->GetProjectName());
    return l;
}
