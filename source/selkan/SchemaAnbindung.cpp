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
#include <QPointer>

#include <map>

namespace {

// The schematic window of each document window (at most one).
std::map<const TSknDocForm *, QPointer<TSchemaForm>> &Schemas()
{
    static std::map<const TSknDocForm *, QPointer<TSchemaForm>> m;
    return m;
}

TSchemaForm *SchemaOf(const TSknDocForm &D)
{
    const auto it = Schemas().find(&D);
    return it == Schemas().end() ? nullptr : it->second.data();
}

QWidget *Rahmen(TSchemaForm *F) { return F->parentWidget() ? F->parentWidget() : F; }

void ShowSchema(TSknDocForm &D, TSKNPreferences &Prefs, TSelkanGlobals &Globals)
{
    ISknDocFrame *m = D.Frame();
    QMdiArea *area = m ? m->MdiArea() : nullptr;
    TSchemaForm *f = SchemaOf(D);
    if (!f) {
        f = new TSchemaForm(nullptr, Prefs, Globals.AktGrafikFarben);
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->OnShowOptions = [&Prefs, &Globals](TSchemaForm &F) { return SchemaEinstellungenZeigen(F, Prefs, Globals); };
        f->OnShowColors = [&Globals](TSchemaForm &F) { return SchemaFarbenZeigen(F, Globals); };
        if (area) {
            QMdiSubWindow *w = area->addSubWindow(f);
            w->setAttribute(Qt::WA_DeleteOnClose);
        }
        Schemas()[&D] = f;
        const TSknDocForm *key = &D;
        QObject::connect(&D, &QObject::destroyed, [key] { Schemas().erase(key); });
        f->SetProjektText(D.GetProjectText());
        if (area) f->PlaceWindow(area->viewport()->width(), area->viewport()->height());
        if (D.State() == 3 || D.State() == 4) f->SetDocument(&D.Daten());
    }
    Rahmen(f)->show();
    f->show();
    if (area) {
        if (auto *w = qobject_cast<QMdiSubWindow *>(f->parentWidget())) area->setActiveSubWindow(w);
    }
}

} // namespace

TSknDocForm *SchemaDokument(const QWidget *Frame)
{
    if (!Frame) return nullptr;
    for (const auto &[Doc, F] : Schemas())
        if (F && (Rahmen(F.data()) == Frame || F.data() == Frame)) return const_cast<TSknDocForm *>(Doc);
    return nullptr;
}

bool SchemaEinstellungenZeigen(TSchemaForm &F, TSKNPreferences &Prefs, TSelkanGlobals &Globals)
{
    if (!F.Document()) return false;
    bool geaendert = false;
    ShowSchemaProperties(&F, geaendert, *F.Document(), Prefs, Globals.AktGrafikOptionen);
    return geaendert;
}

bool SchemaFarbenZeigen(TSchemaForm &F, TSelkanGlobals &Globals)
{
    bool ok = false;
    ShowSchemaColors(&F, ok, Globals.AktGrafikFarben);
    if (ok) RefreshSchemaForms();
    return ok;
}

void RefreshSchemaForms()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *f = qobject_cast<TSchemaForm *>(w)) f->RefreshView();
        for (TSchemaForm *f : w->findChildren<TSchemaForm *>()) f->RefreshView();
    }
}

void SchemaDruckEinrichten(const TSelkanGlobals &Globals)
{
    TTextDruck &druck = SelkanTextDruck();
    druck.DateiName = Globals.PrintFileName.toStdString();
    druck.Drucken = [&Globals](QWidget *W, const QString &Datei) { return SelkanTextDrucken(W, Datei, Globals.PrintMargins); };
    druck.FehlerMelden = [](QWidget *) { DruckdateiFehlerMelden(); };
}

void SchemaZeigen(TSknDocForm &D, TSKNPreferences &Prefs, TSelkanGlobals &Globals) { ShowSchema(D, Prefs, Globals); }

void SchemaBinden(TSknDocForm &D, bool Binden)
{
    if (TSchemaForm *f = SchemaOf(D)) f->SetDocument(Binden ? &D.Daten() : nullptr);
}

void SchemaSchliessen(TSknDocForm &D)
{
    TSchemaForm *f = SchemaOf(D);
    if (!f) return;
    f->SetDocument(nullptr);
    Rahmen(f)->close();
}
