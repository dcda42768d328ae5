/*
 * Hands a document to an external optimisation through a temporary file. Prepare keeps the
 * document pointer, its project text and two task values, then writes the document into a freshly
 * created file. LoadResult lets the document read that file back, and RemoveTempFile deletes it.
 * LoadResult returns false unless a Prepare has produced a file name.
 */
#include "selkan/shell/OptimizationProject.h"

#include "selkan/dokument/SknDokument.h"
#include "selkan/engine/GetriebeDatei.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

std::string CreateTempFileName(const std::string &Folder, std::string &ErrorText)
{
    if (Folder.empty()) {
        ErrorText = "Der Ordner für temporäre Dateien ist nicht verfügbar.";
        return {};
    }
    std::string Pattern = Folder;
    // The slash is added only when missing, so "/tmp" and "/tmp/" give the same pattern.
    if (Pattern.back() != '/') Pattern += '/';
    Pattern += "~XXXXXX.tmp";
    // mkstemps rewrites the X characters in place, so it needs a writable NUL-terminated buffer;
    // the suffix length 4 keeps ".tmp" at the end.
    std::vector<char> Name(Pattern.begin(), Pattern.end());
    Name.push_back('\0');
    const int Fd = mkstemps(Name.data(), 4);
    if (Fd < 0) {
        ErrorText = std::strerror(errno);
        return {};
    }
    ::close(Fd);
    return std::string(Name.data());
}

bool TOptimizationProject::Prepare(TSknDokument &Document, const std::string &Folder, std::string &ErrorText)
{
    // These members are set before anything can fail, so they keep the new values even when
    // Prepare returns false.
    FDocument = &Document;
    FProjectName = Document.ProjektText();
    const TGetriebeDaten &D = Document.Daten();
    FMueMinSoll = D.Aufgabe.Katalog.MueMinSoll;
    FRestrikt = D.Aufgabe.MueMinSollRestriktEnabled;
    FTempFileName = CreateTempFileName(Folder, ErrorText);
    if (FTempFileName.empty()) return false;
    if (!GetriebeDatenSpeichern(D, FTempFileName)) {
        ErrorText = "Die temporäre Datei \"" + FTempFileName + "\" konnte nicht geschrieben werden.";
        RemoveTempFile();
        return false;
    }
    return true;
}

bool TOptimizationProject::LoadResult(const TGrafikOptionen *Programm, bool PolAnalyse)
{
    if (!FDocument || FTempFileName.empty()) return false;
    return FDocument->ErgebnisUebernehmen(FTempFileName, Programm, PolAnalyse);
}

void TOptimizationProject::RemoveTempFile()
{
    if (!FTempFileName.empty()) std::remove(FTempFileName.c_str());
}
