#pragma once
// The input of a document's synthesis task: the new-task wizard, the edit of one part on a copy,
// the choice set of the class dialog and the µ_min check. Every dialog goes through
// TAufgabeDialoge.
#include <cstdint>
#include <string>

#include "selkan/engine/FoKatEingabe.h"
#include "selkan/engine/VarVektorEingabe.h"

struct TGetriebeDaten;

// How a dialog closed: not shown, OK, Cancel (Escape or the close box), or "&Abbruch" of a wizard
// step that repeats.
enum class TModalErgebnis { Keins, Ok, Cancel, Abort };

class TAufgabeDialoge {
public:
    virtual ~TAufgabeDialoge() = default;
    // The class dialog; True on OK with the chosen class.
    virtual bool SynthAufgabe(int &Klasse) = 0;
    // The catalogue grid on a filled record; True on OK with the values in E. D gives the texts.
    virtual bool Forderungskatalog(TFoKatEingabe &E, const TGetriebeDaten &D) = 0;
    virtual TModalErgebnis Variablenvektor(const TVariablenRegister &R, TVarVektor &V) = 0;
    // Not called for a task without variables.
    virtual TModalErgebnis Schranken(TSchrankenDaten &S) = 0;
    virtual TModalErgebnis MueMin(bool &Restriktion, double &MueMin) = 0;
    // The wizard's question after "&Abbruch"; True ends the wizard.
    virtual bool AbbruchBestaetigen() = 0;
};

// The choice set of the class dialog: bit 0 guidance, bits 1–2 order, bit 3 transformed, bit 4
// rocker point, bit 5 plane positions, bit 6 common weight.
uint16_t SynthAufgabeAuswahl(int Klasse);
int SynthAufgabeKlasse(uint16_t Auswahl);

extern const char *const MueMinBereichText;
bool MueMinGueltig(double MueMin);
extern const char *const AufgabeAbbrechenText;

// The steps; each reports Ok and Changed.
void ShowSynthAufgabeDialog(TAufgabeDialoge &Dlg, bool &Ok, bool &Changed, TOptimierungsAufgabe &T);
void ForderungskatalogBearbeiten(TForderungskatalog &C, bool &Ok, bool &Changed, const TGetriebeDaten &D,
                                 TAufgabeDialoge &Dlg);
TModalErgebnis VarVektorBearbeiten(TOptimierungsAufgabe &T, bool &Ok, bool &Changed, TAufgabeDialoge &Dlg);
// Keins without showing anything for a task without variables.
TModalErgebnis SchrankenBearbeiten(TOptimierungsAufgabe &T, const TGetriebeDaten &D, bool &Ok, bool &Changed,
                                   TAufgabeDialoge &Dlg);
TModalErgebnis ShowMueMinDialog(TAufgabeDialoge &Dlg, bool &Ok, bool &Changed, bool &Restriktion, double &MueMin);

// The wizard on T (cleared first); afterwards T.Definiert tells whether a task was made.
void OptAufgabeNeu(TOptimierungsAufgabe &T, const TGetriebeDaten &D, TAufgabeDialoge &Dlg);
// Part −1 delete (the caller asked), 0 new task, 1 class, 2 catalogue, 3 vector, 4 bounds,
// 5 µ_min; other parts do nothing. A defined task is edited on a copy and committed only when the
// copy stays defined and changed. Changed: the task (or the output group's angle) changed.
void OptAufgabeBearbeiten(TGetriebeDaten &D, int Part, bool &Changed, TAufgabeDialoge &Dlg);
