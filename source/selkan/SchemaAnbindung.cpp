/*
 * Finds, shows and redraws the schematic windows of documents by walking every top-level widget
 * and all of its descendant TSchemaForm widgets, so a schematic is found whether it sits in an MDI
 * area or stands alone. Its frame is the parent widget (the MDI sub-window) when there is one,
 * otherwise the form itself, and showing, raising and matching go through that frame. SchemaZeigen
 * creates at most one window per document and wires its settings and colour dialogs to the shared
 * preferences and globals. After a colour change confirmed with OK, every schematic redraws.
 * SchemaDruckEinrichten points the shared text printout at the globals.
 */
#include "selkan/SchemaAnbindung.h"

#include "selkan/Form_300.h"
#include "selkan/Form_402.h"
#include "selkan/Form_403.h"
#include "selkan/SelkanDruck.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSchemaForm.h"
#include "shared/SknPreferences.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

namespace {

// The widget that is shown, raised or compared with a frame: the MDI sub-window when the form has
// a parent, else the form itself.
QWidget *Rahmen(TSchemaForm *F) { return F->parentWidget() ? F->parentWidget() : F; }

// Every schematic window of the program, in or outside an MDI area, until Stop says so.
void JedesSchema(const std::function<bool(TSchemaForm &)> &Stop)
{
    // A top-level schematic is tested first, then its descendants; findChildren searches
    // recursively. The walk ends as soon as Stop returns true.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<TSchemaForm *>(w); f && Stop(*f)) return;
        for (TSchemaForm *f : w->findChildren<TSchemaForm *>())
            if (Stop(*f)) return;
    }
}

} // namespace

TSchemaForm *SchemaVon(const TSknDokument &Dok)
{
    TSchemaForm *Gefunden = nullptr;
    // The first window whose document is Dok ends the walk, so with two such windows only the
    // first one found is returned.
    JedesSchema([&](TSchemaForm &F) {
        if (F.Dokument() == &Dok) Gefunden = &F;
        return Gefunden != nullptr;
    });
    return Gefunden;
}

void SchemaNachVorn(const TSknDokument &Dok)
{
    TSchemaForm *F = SchemaVon(Dok);
    if (!F) return;
    QWidget *R = Rahmen(F);
    R->show();
    R->raise();
}

TSknDokument *SchemaDokument(const QWidget *Frame)
{
    if (!Frame) return nullptr;
    TSknDokument *Dok = nullptr;
    JedesSchema([&](TSchemaForm &F) {
        // Frame may be the sub-window or the form itself. A form without a document leaves Dok
        // null and the walk goes on.
        if (Rahmen(&F) == Frame || &F == Frame) Dok = F.Dokument();
        return Dok != nullptr;
    });
    return Dok;
}

void SchemaZeigen(TSknDocForm &D, TSKNPreferences &Prefs, TSelkanGlobals &Globals)
{
    ISknDocFrame *m = D.Frame();
    QMdiArea *area = m ? m->MdiArea() : nullptr;
    TSchemaForm *f = SchemaVon(D.Dokument());
    // A new window is built only when no open schematic follows this document; otherwise the
    // existing one is just shown and activated.
    if (!f) {
        f = new TSchemaForm(nullptr, Prefs, Globals.AktGrafikFarben);
        f->setAttribute(Qt::WA_DeleteOnClose);
        // Both callbacks hold Prefs and Globals by reference and run whenever the window opens its
        // dialogs.
        f->OnShowOptions = [&Prefs, &Globals](TSchemaForm &F) { return SchemaEinstellungenZeigen(F, Prefs, Globals); };
        f->OnShowColors = [&Globals](TSchemaForm &F) { return SchemaFarbenZeigen(F, Globals); };
        if (area) {
            QMdiSubWindow *w = area->addSubWindow(f);
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        // The window is placed only inside an MDI area, using the size of the area's viewport;
        // without an area it keeps its default placement.
        if (area) f->PlaceWindow(area->viewport()->width(), area->viewport()->height());
        // From here on the window listens to the document, not to the document window.
        f->Folgen(&D.Dokument());
    }
    Rahmen(f)->show();
    f->show();
    if (area) {
        // Only a form whose parent is a QMdiSubWindow is made the active sub-window.
        if (auto *w = qobject_cast<QMdiSubWindow *>(f->parentWidget())) area->setActiveSubWindow(w);
    }
}

bool SchemaEinstellungenZeigen(TSchemaForm &F, TSKNPreferences &Prefs, TSelkanGlobals &Globals)
{
    // Without a document the dialog is not opened and the result is false.
    if (!F.Document()) return false;
    bool geaendert = false;
    ShowSchemaProperties(&F, geaendert, *F.Document(), Prefs, Globals.AktGrafikOptionen);
    return geaendert;
}

bool SchemaFarbenZeigen(TSchemaForm &F, TSelkanGlobals &Globals)
{
    bool ok = false;
    ShowSchemaColors(&F, ok, Globals.AktGrafikFarben);
    // Only an OK redraws, and it redraws every schematic, since all of them share
    // Globals.AktGrafikFarben.
    if (ok) RefreshSchemaForms();
    return ok;
}

void RefreshSchemaForms()
{
    // Returning false never stops the walk, so every schematic window is visited.
    JedesSchema([](TSchemaForm &F) {
        F.RefreshView();
        return false;
    });
}

void SchemaDruckEinrichten(const TSelkanGlobals &Globals)
{
    TTextDruck &druck = SelkanTextDruck();
    druck.DateiName = Globals.PrintFileName.toStdString();
    // Globals is captured by reference, so the margins are read at print time, not at set-up time.
    druck.Drucken = [&Globals](QWidget *W, const QString &Datei) { return SelkanTextDrucken(W, Datei, Globals.PrintMargins); };
    druck.FehlerMelden = [](QWidget *) { DruckdateiFehlerMelden(); };
}
