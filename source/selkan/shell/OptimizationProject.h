#pragma once
// One running external optimisation of a document: the temporary copy of the document that the
// workbench reads, the task values it asks for, and the reading back of its result.
#include <string>

class TSknDokument;
struct TGrafikOptionen;

class TOptimizationProject {
public:
    TOptimizationProject() = default;
    TOptimizationProject(const TOptimizationProject &) = delete;
    TOptimizationProject &operator=(const TOptimizationProject &) = delete;

    // Keeps the document (not owned) and its project text, copies the task's minimum transmission
    // angle and restriction switch, and writes the document into a new temporary file in Folder.
    // False with the reason in ErrorText; a file made on the way is removed again.
    bool Prepare(TSknDokument &Document, const std::string &Folder, std::string &ErrorText);
    // The document takes the temporary file over (TSknDokument::ErgebnisUebernehmen: read over
    // the record, file name kept, modified, analysed; its views follow the notices). A failed
    // read leaves the document exactly as it was.
    bool LoadResult(const TGrafikOptionen *Programm, bool PolAnalyse);
    // Removes the temporary file (after a failed start; a running one's file is left alone).
    void RemoveTempFile();

    TSknDokument *Document() const { return FDocument; }
    const std::string &ProjectName() const { return FProjectName; }
    const std::string &TempFileName() const { return FTempFileName; }
    double MueMinSoll() const { return FMueMinSoll; }
    bool MueMinSollRestriktEnabled() const { return FRestrikt; }

private:
    TSknDokument *FDocument = nullptr;
    std::string FProjectName;
    std::string FTempFileName;
    double FMueMinSoll = 0;
    bool FRestrikt = false;
};

// A new empty file "~XXXXXX.tmp" in Folder, created exclusively (mode 0600); its full name, or ""
// with the system's reason in ErrorText.
std::string CreateTempFileName(const std::string &Folder, std::string &ErrorText);
