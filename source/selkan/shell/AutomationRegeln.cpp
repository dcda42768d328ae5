/*
 * Holds one fixed table of automation members and checks each incoming call against it. A call is
 * looked up by object and member name. It is then tested in a fixed order: unknown member, wrong
 * argument signature, closed document, state change by a caller that is not the workbench, and no
 * running optimisation. The first failing test gives the refusal text.
 */
#include "selkan/shell/AutomationRegeln.h"

const std::vector<TAutoMember> &AutoMembers()
{
    using O = TAutoObjekt;
    // Function-local static, so it is built once, on the first call. Columns: name, object,
    // signature, changes state, needs an optimisation. SaveOptimization and AbortOptimization are
    // the members with both flags. TemporaryProjectFile, MueMinSoll and MueMinSollRestriktEnabled
    // need an optimisation but change nothing.
    static const std::vector<TAutoMember> m = {
        {"Close", O::Application, "", true, false},
        {"BringToFront", O::Application, "", false, false},
        {"Documents", O::Application, "", false, false},
        {"SelkanDocumentLoadFromFile", O::Application, "s", false, false},
        {"Quit", O::Application, "", true, false},
        {"Count", O::Documents, "", false, false},
        {"Item", O::Documents, "i", false, false},
        {"CurrentDocument", O::Documents, "", false, false},
        {"ProjectName", O::Document, "", false, false},
        {"HasOptimizationProject", O::Document, "", false, false},
        {"SaveOptimization", O::Document, "", true, true},
        {"AbortOptimization", O::Document, "", true, true},
        {"TemporaryProjectFile", O::Document, "", false, true},
        {"FehlerKriterium", O::Document, "", false, false},
        {"MueMinSoll", O::Document, "", false, true},
        {"MueMinSollRestriktEnabled", O::Document, "", false, true},
    };
    return m;
}

const TAutoMember *AutoMemberSuchen(TAutoObjekt Objekt, const std::string &Name)
{
    for (const TAutoMember &m : AutoMembers())
        if (m.Objekt == Objekt && Name == m.Name) return &m;
    return nullptr;
}

std::string AutoAufrufPruefen(const TAutoAufruf &A)
{
    const TAutoMember *m = AutoMemberSuchen(A.Objekt, A.Member);
    if (!m) return "SELKAN kennt die Funktion \"" + A.Member + "\" nicht.";
    // Signatures are compared as whole strings. Item on Documents needs exactly "i", so a call
    // with "s" or with no argument is refused.
    if (A.Signatur != m->Signatur) return "Falsche Argumente für die Funktion \"" + A.Member + "\" von SELKAN.";
    if (A.Objekt == TAutoObjekt::Document && !A.DokumentOffen) return "Das Dokument ist in SELKAN nicht mehr geöffnet.";
    // The checks run in this order. A state-changing call from another caller, on a document with
    // no optimisation running, therefore gets the workbench text and not the optimisation text.
    if (m->AendertZustand && !A.VonVortan) return "Diese Funktion von SELKAN darf nur VORTAN aufrufen.";
    if (m->BrauchtOptimierung && !A.OptimierungLaeuft) return "Für dieses Dokument läuft keine externe Optimierung.";
    return {};
}

std::string AutoIndexFehlerText(int Index)
{
    return "In SELKAN gibt es kein Dokument mit dem Index " + std::to_string(Index) + ".";
}

std::string AutoLeseFehlerText() { return "Das Ergebnis der Optimierung konnte nicht eingelesen werden."; }
