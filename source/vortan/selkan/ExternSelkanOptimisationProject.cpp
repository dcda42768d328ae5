/*
 * Wraps a linkage document read from a file as an optimisation objective. LoadFromFile reads the
 * document and copies the synthesis task's variable count, bounds, start values and names into
 * fixed arrays. Evaluate, SetVector and the bound setters write back into the document's task, and
 * they act only after a complete read (FReadOk). Each write of X binds the task variables with
 * OptVarBinden, and the caller releases them again with OptVarLoesen, so the two calls stay
 * paired. Kopie gives a clone with its own document, and ExternSelkanLaden loads a file and hands
 * the object to a project.
 */
#include "vortan/selkan/ExternSelkanOptimisationProject.h"

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiFehler.h"
#include "shared/SafeFile.h"
#include "shared/TextDatei.h"

#include <algorithm>
#include <cerrno>
#include <vector>

TExternSelkanOptimisationProject::TExternSelkanOptimisationProject() = default;

TExternSelkanOptimisationProject::~TExternSelkanOptimisationProject()
{
    Release();
}

// Called before each load, so a second LoadFromFile starts from N = 0 and unset flags, whatever
// the earlier load reached.
void TExternSelkanOptimisationProject::Release()
{
    if (FDokument)
        GetriebeDatenDispose(FDokument);
    FLoaded = false;
    FReadOk = false;
    FN = 0;
}

std::unique_ptr<IExternObjective> TExternSelkanOptimisationProject::Kopie() const
{
    auto P = std::make_unique<TExternSelkanOptimisationProject>();
    P->FFileName = FFileName;
    P->FLoaded = FLoaded;
    P->FReadOk = FReadOk;
    P->FN = FN;
    P->FXMin = FXMin;
    P->FXMax = FXMax;
    P->FX0 = FX0;
    P->FCurrent = FCurrent;
    P->FNames = FNames;
    P->Criterion = Criterion;
    // The document is copied into a new object, so evaluating the clone writes X into its own
    // document and leaves this one untouched; without a document the clone has none either.
    if (FDokument)
        P->FDokument = std::make_unique<TGetriebeDaten>(*FDokument);
    return P;
}

TExternLaden TExternSelkanOptimisationProject::LoadFromFile(const std::string &FileName)
{
    Release();
    FFileName = FileName;
    FDokument = GetriebeDatenNew();
    if (!FDokument)
        return TExternLaden::InhaltFehler;
    GetriebeDatenClear(*FDokument);
    // FLoaded is set before reading, so a file that fails to read still counts as loaded. FReadOk
    // stays false, though, and that keeps SaveToFile and the evaluation away from the partly read
    // document.
    FLoaded = true;
    // Reset on every load; ExternSelkanLaden sets the wanted criterion only afterwards.
    Criterion = FKR_Gauss;

    std::vector<std::string> Zeilen;
    // A file too large to be a document is no readable document.
    if (!ReadTextLines(FileName, Zeilen, GetriebeDateiGrenzen))
        return errno == EFBIG ? TExternLaden::InhaltFehler : TExternLaden::DateiFehler;
    TTextLeser Datei(std::move(Zeilen));
    // A document that does not read completely is never optimised nor written back.
    if (!GetriebeDatenLesen(*FDokument, Datei, true))
        return TExternLaden::InhaltFehler;
    FReadOk = true;

    TOptimierungsAufgabe &T = FDokument->Aufgabe;
    // The task's TOptVarDoubles count from 1 and the member arrays from 0: Werte[1] goes to
    // FXMin[0], and Werte[MaxOptVariablen] goes to the last element. All MaxOptVariablen slots are
    // copied, not only the first FN.
    FN = OptVarAnzahl(T);
    TOptVarDoubles Werte;
    OptVarUntereSchranken(T, Werte);
    for (int i = 1; i <= MaxOptVariablen; ++i)
        FXMin[i - 1] = Werte[i];
    OptVarObereSchranken(T, Werte);
    for (int i = 1; i <= MaxOptVariablen; ++i)
        FXMax[i - 1] = Werte[i];
    // The current values are read between binding and releasing the variables, the same pairing
    // that Write and OptVarLoesen keep in Evaluate and SetVector.
    OptVarBinden(T);
    OptVarWerte(T, *FDokument, Werte);
    OptVarLoesen(T);
    for (int i = 1; i <= MaxOptVariablen; ++i)
        FX0[i - 1] = FCurrent[i - 1] = Werte[i];
    for (int i = 1; i <= MaxOptVariablen; ++i)
        FNames[i - 1] = i <= FN ? OptVarName(T.Variablen[i]) : std::string();
    return TExternLaden::Ok;
}

bool TExternSelkanOptimisationProject::SaveToFile()
{
    // A failed or partial read never reaches the save, so the file on disk is not replaced by an
    // incomplete document.
    if (!FLoaded || !FReadOk || !FDokument)
        return false;
    return GetriebeDatenSpeichern(*FDokument, FFileName);
}

void TExternSelkanOptimisationProject::Write(const double *X)
{
    // Binds the variables and sets the first FN values of X. It leaves them bound, and every
    // caller releases them with OptVarLoesen afterwards.
    TOptimierungsAufgabe &T = FDokument->Aufgabe;
    OptVarBinden(T);
    OptVarWerteSetzen(*FDokument, X, FN);
}

void TExternSelkanOptimisationProject::Evaluate(const double *X, TFxResult &Result)
{
    // Reset first, so that each early return leaves Valid = 0 with both values 0.
    Result.RawValue = 0.0;
    Result.Value = 0.0;
    Result.Valid = 0;
    if (!FReadOk || FN < 1)
        return;
    TGetriebeDaten &D = *FDokument;
    Write(X);
    // The analysis runs only on valid data; an old analysis must not count then.
    if (D.DatenGueltig) {
        AnalyseAusfuehren(D, false, TAnalyseUmfang::Kinematik);
        if (D.AnalyseGueltig) {
            TOptimierungsAufgabe &T = D.Aufgabe;
            FehlerkriteriumBerechnen(T.IstWerte, T.Katalog, Criterion, T.Katalog.MueMinSoll,
                                     IstWerteErgebnis(T.IstWerte, D));
            // RawValue is the analysis's MueMin. Value is the error, or -1 with Valid = 0 when the
            // error was not computed.
            Result.RawValue = D.Analyse.MueMin;
            Result.Value = T.IstWerte.FehlerBerechnet ? T.IstWerte.Fehler : -1.0;
            Result.Valid = T.IstWerte.FehlerBerechnet ? 1 : 0;
        }
    }
    // Released on every path after Write, whether or not the data or the analysis were valid.
    OptVarLoesen(D.Aufgabe);
}

void TExternSelkanOptimisationProject::SetVector(const double *X)
{
    if (!FReadOk)
        return;
    // Only the first N entries of X are copied; Current beyond N keeps its loaded values.
    std::copy(X, X + FN, FCurrent.begin());
    Write(X);
    OptVarLoesen(FDokument->Aufgabe);
}

void TExternSelkanOptimisationProject::SetLowerBounds(const double *Lower)
{
    if (!FReadOk)
        return;
    std::copy(Lower, Lower + FN, FXMin.begin());
    WriteBounds();
}

void TExternSelkanOptimisationProject::SetUpperBounds(const double *Upper)
{
    if (!FReadOk)
        return;
    std::copy(Upper, Upper + FN, FXMax.begin());
    WriteBounds();
}

void TExternSelkanOptimisationProject::WriteBounds()
{
    TOptVarDoubles Untere, Obere;
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        Untere[i] = FXMin[i - 1];
        Obere[i] = FXMax[i - 1];
    }
    bool Changed = false;
    // The Changed flag that the call fills in is not used here.
    OptVarSchrankenSetzen(FDokument->Aufgabe, Untere, Obere, Changed);
}

double TExternSelkanOptimisationProject::GetMueMinSoll() const
{
    // Without a document these getters give 0 and false.
    return FDokument ? FDokument->Aufgabe.Katalog.MueMinSoll : 0.0;
}

bool TExternSelkanOptimisationProject::GetMueMinSollRestriktEnabled() const
{
    return FDokument ? FDokument->Aufgabe.MueMinSollRestriktEnabled : false;
}

void TExternSelkanOptimisationProject::SetMueMinSollRestriktEnabled(bool Enabled)
{
    if (FDokument)
        FDokument->Aufgabe.MueMinSollRestriktEnabled = Enabled;
}

TExternLoadResult ExternSelkanLaden(TVortanProject &P, const std::string &FileName, TFehlerkrit Criterion,
                                    bool MueMinRestriktion)
{
    auto O = std::make_unique<TExternSelkanOptimisationProject>();
    if (O->LoadFromFile(FileName) != TExternLaden::Ok) return TExternLoadResult::LoadFailed;
    // Set after the load, since LoadFromFile resets Criterion to Gauss. The project takes
    // ownership of the object, and its load result is returned.
    O->Criterion = Criterion;
    O->SetMueMinSollRestriktEnabled(MueMinRestriktion);
    return P.LoadExtern(std::move(O));
}
