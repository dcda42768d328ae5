#pragma once
// The members of the main program's automation objects and the rules that admit a call: the
// arguments each takes, which ones change state (only the workbench may call those) and which
// ones need a running external optimisation. A refusal is a German text.
#include <string>
#include <vector>

enum class TAutoObjekt { Application, Documents, Document };

struct TAutoMember {
    const char *Name;
    TAutoObjekt Objekt;
    const char *Signatur;  // D-Bus signature of the arguments
    bool AendertZustand;
    bool BrauchtOptimierung;
};
const std::vector<TAutoMember> &AutoMembers();
const TAutoMember *AutoMemberSuchen(TAutoObjekt Objekt, const std::string &Name);

struct TAutoAufruf {
    TAutoObjekt Objekt = TAutoObjekt::Application;
    std::string Member;
    std::string Signatur;
    bool DokumentOffen = true;       // for a document: its object path names an open document
    bool VonVortan = false;          // the caller owns the workbench's bus name at this moment
    bool OptimierungLaeuft = false;  // for a document: an external optimisation of it runs
};

// "" when the call is admitted, else the German text of the refusal.
std::string AutoAufrufPruefen(const TAutoAufruf &A);

// Answers of members that the rules above admit but whose argument is out of range.
std::string AutoIndexFehlerText(int Index);
std::string AutoLeseFehlerText();
