#pragma once
// The main program's list of open documents, with the current one. The automation objects of the
// list and its entries hang on these entries; the windows of a document are found from it.
#include "selkan/dokument/SknDokument.h"
#include "selkan/shell/OptimizationProject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TSelkanDocument {
public:
    TSelkanDocument(TSknDokument *Dokument, uint64_t Id) : FDokument(Dokument), FId(Id) {}
    TSknDokument *Dokument() const { return FDokument; }
    std::string GetProjectName() const { return FDokument ? FDokument->ProjektText() : std::string(); }
    // Stays with the document while it is open (the bus path /Documents/<id>).
    uint64_t Id() const { return FId; }
    // The running external optimisation of this document, nullptr when none runs; it ends with
    // the entry.
    TOptimizationProject *Project() const { return FProject.get(); }
    void SetProject(std::unique_ptr<TOptimizationProject> P) { FProject = std::move(P); }

private:
    TSknDokument *FDokument;
    uint64_t FId;
    std::unique_ptr<TOptimizationProject> FProject;
};

class TSelkanDocuments {
public:
    using TChange = std::function<void(TSelkanDocuments &)>;

    // False (and nothing added) for no document or one already listed.
    bool Add(TSknDokument *Dokument);
    void Remove(const TSknDokument *Dokument);
    // No current document for nullptr or an unlisted one.
    void SetCurrent(const TSknDokument *Dokument);
    TSelkanDocument *Current() const;
    int CurrentIndex() const { return FCurrent; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // 0-based; nullptr outside the list.
    TSelkanDocument *Items(int Index) const;
    int IndexOf(const TSknDokument *Dokument) const;
    // The entry of the given id; nullptr once its document has left the list.
    TSelkanDocument *ItemById(uint64_t Id) const;
    void SetOnChange(TChange Handler) { FOnChange = std::move(Handler); }

    // The debug view: "Count: n", one "i Projectname: text" per entry, "Current: text".
    std::vector<std::string> DebugLines() const;

private:
    void Changed()
    {
        if (FOnChange) FOnChange(*this);
    }
    std::vector<std::unique_ptr<TSelkanDocument>> FItems;
    int FCurrent = -1;
    uint64_t FNextId = 1;
    TChange FOnChange;
};
