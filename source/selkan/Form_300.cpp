/*
 * Shows document tables in modal windows and prints them. TTabellenListe puts a TNewHeader above a
 * list whose rows hold '|'-separated fields. TZeilenDelegate paints those fields into the header's
 * sections, so widths set by the owning form through OnResize, or dragged by the user, take effect
 * on the next repaint. TForm300 shows value tables and TPolForm shows the two pole tables. Both
 * print through TextDrucken, which writes the one shared temp file of SelkanTextDruck and then
 * prints it. The free functions pick a position where needed, build the table from the document
 * and open the matching window.
 */
#include "selkan/Form_300.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolTabelle.h"
#include "shared/SafeFile.h"
#include "shared/ui/NewHead.h"
#include "shared/ui/Tools1Ui.h"
#include "shared/ui/TxtPrint.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <exception>

#include "selkan/shell/Druckbericht.h"

TTextDruck &SelkanTextDruck()
{
    // A local static, built once on first use, so every window shares the same file name and print
    // hooks.
    static TTextDruck d = [] {
        TTextDruck t;
        const std::string dir = PrivateTempDir();
        // With no private temp directory the name stays empty, and TextDrucken then reports the
        // error without calling Schreiben.
        t.DateiName = dir.empty() ? std::string() : dir + "/$$PRINT.TXT";
        t.Drucken = [](QWidget *W, const QString &Datei) {
            // Static, so the printer object and its settings are kept from one print to the next.
            static QPrinter Printer(QPrinter::HighResolution);
            return PrintTextFile(Datei, TPrintMargins{}, W, Printer);
        };
        t.FehlerMelden = [](QWidget *) { ErrorMessage(QStringLiteral("Die Druckdatei konnte nicht erstellt werden.")); };
        return t;
    }();
    return d;
}

namespace {

class TZeilenDelegate : public QStyledItemDelegate {
public:
    TZeilenDelegate(TTabellenListe *Liste) : QStyledItemDelegate(Liste), FListe(Liste) {}
    void paint(QPainter *P, const QStyleOptionViewItem &Opt, const QModelIndex &I) const override
    {
        // The whole row is painted here, so background and text colour follow selection state
        // instead of the default item look.
        const bool sel = Opt.state & QStyle::State_Selected;
        P->fillRect(Opt.rect, sel ? Opt.palette.highlight() : Opt.palette.base());
        P->setPen(sel ? Opt.palette.highlightedText().color() : Opt.palette.text().color());
        const QStringList f = FListe->Felder(I.row());
        TNewHeader *h = FListe->Header();
        const int n = h->Count();
        // Fields beyond the header's section count are not drawn. Each field gets its section
        // minus 4 pixels on either side.
        for (int s = 0; s < n && s < f.size(); ++s) {
            const int l = h->SectionLeft(s), w = h->GetSectionWidth(s);
            const QRect r(l + 4, Opt.rect.top(), w - 8, Opt.rect.height());
            // A section of 8 pixels or less leaves no room and is skipped.
            if (r.width() <= 0) continue;
            const int tw = Opt.fontMetrics.horizontalAdvance(f[s]);
            P->save();
            P->setClipRect(r);
            // Text that fits is centred. Wider text is left-aligned and cut at the clip rectangle,
            // so its start stays readable.
            P->drawText(r, Qt::AlignVCenter | (tw <= r.width() ? Qt::AlignHCenter : Qt::AlignLeft), f[s]);
            P->restore();
        }
        P->setPen(QColor(0x80, 0x80, 0x80));
        // Separators are drawn after each section but the last, as two grey lines ending at the
        // section's right edge.
        for (int s = 0; s + 1 < n; ++s) {
            const int e = h->SectionLeft(s) + h->GetSectionWidth(s);
            P->drawLine(e - 2, Opt.rect.top(), e - 2, Opt.rect.bottom());
            P->drawLine(e - 1, Opt.rect.top(), e - 1, Opt.rect.bottom());
        }
    }

private:
    TTabellenListe *FListe;
};

// Runs a print and tells whether the window survived the print cycle's event processing.
template <class F> bool Geschuetzt(QWidget *W, F &&Schritt)
{
    QPointer<QWidget> p(W);
    bool ok = false;
    try {
        ok = Schritt();
    } catch (const std::exception &) {
        ok = false;
    }
    // QPointer turns null if the window was destroyed while the step ran, so success also needs
    // the window to still exist. Only std::exception is caught; other exceptions pass on.
    return ok && p;
}

bool TextDrucken(QWidget *W, const std::function<bool(const std::string &)> &Schreiben)
{
    TTextDruck &d = SelkanTextDruck();
    QPointer<QWidget> p(W);
    bool geschrieben = false;
    try {
        // Both an empty file name and a false return or std::exception from Schreiben count as a
        // failed write.
        geschrieben = !d.DateiName.empty() && Schreiben(d.DateiName);
    } catch (const std::exception &) {
        geschrieben = false;
    }
    if (!geschrieben) {
        // The error hook gets the guarded pointer, which may be null if the window is already
        // gone.
        if (d.FehlerMelden) d.FehlerMelden(p);
        return false;
    }
    return Geschuetzt(W, [&] { return d.Drucken ? d.Drucken(p, QString::fromStdString(d.DateiName)) : false; });
}

// Only Schliessen is connected here; callers connect Drucken to their own print method.
void Knopfzeile(QVBoxLayout *L, QPushButton *&Drucken, QPushButton *&Schliessen, QDialog *D)
{
    auto *h = new QHBoxLayout;
    Drucken = new QPushButton(QStringLiteral("Drucken"), D);
    Schliessen = new QPushButton(QStringLiteral("Schließen"), D);
    h->addWidget(Drucken);
    h->addStretch(1);
    h->addWidget(Schliessen);
    L->addLayout(h);
    QObject::connect(Schliessen, &QPushButton::clicked, D, &QDialog::accept);
}

} // namespace

TTabellenListe::TTabellenListe(bool Nummern, QWidget *Parent) : QWidget(Parent), FNummern(Nummern)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FHeader = new TNewHeader(this);
    FHeader->SetAlignmentHorz(TNewHeader::taCenter);
    FHeader->SetAlignmentVert(taCenterVert);
    // Makes the header tall enough for two text lines plus a margin.
    FHeader->setMinimumHeight(2 * fontMetrics().height() + 6);
    FListe = new QListWidget(this);
    FListe->setItemDelegate(new TZeilenDelegate(this));
    // The rows are laid out by the header's sections, not by item width, so horizontal scrolling
    // is turned off.
    FListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListe->setFrameShape(QFrame::NoFrame);
    l->addWidget(FHeader);
    l->addWidget(FListe, 1);
    // Repainting the viewport on every section resize, including while dragging, makes the
    // delegate redraw the rows at the new widths.
    FHeader->OnSized = [this](QObject *, int, int) { FListe->viewport()->update(); };
    FHeader->OnSizing = FHeader->OnSized;
    FListe->setAccessibleName(QStringLiteral("Tabelle"));
}

void TTabellenListe::resizeEvent(QResizeEvent *E)
{
    QWidget::resizeEvent(E);
    // The owner recomputes the section widths from the new width before the repaint below.
    if (OnResize) OnResize(width());
    FListe->viewport()->update();
}

void TTabellenListe::SetZeilen(const QStringList &Zeilen)
{
    FListe->clear();
    FListe->addItems(Zeilen);
    // Read aloud as drawn: the fields without their separators, the row number first.
    for (int i = 0; i < FListe->count(); ++i)
        FListe->item(i)->setData(Qt::AccessibleTextRole, Felder(i).join(QStringLiteral(", ")));
    if (!Zeilen.isEmpty()) {
        FListe->setCurrentRow(0);
        FListe->scrollToTop();
    }
}

QStringList TTabellenListe::Felder(int Zeile) const
{
    const QListWidgetItem *i = FListe->item(Zeile);
    // An invalid row gives no fields, but with FNummern the row number is still added. Row 0
    // "1.5|2.0" with numbers gives "1", "1.5", "2.0".
    QStringList f = i ? i->text().split(QLatin1Char('|')) : QStringList();
    if (FNummern) f.prepend(QString::number(Zeile + 1));
    return f;
}

TForm300::TForm300(QWidget *Owner, const TTabelleV1 &Table, int GST, double MinWinkel)
    : QDialog(Owner), FTable(Table)
{
    setWindowTitle(Table.GetTitle().empty() ? QStringLiteral("SELKAN - Ausgabe") : QString::fromStdString(Table.GetTitle()));
    auto *l = new QVBoxLayout(this);
    FTabelle = new TTabellenListe(true, this);
    FTabelle->OnResize = [this](int W) { Spaltenbreiten(W); };
    l->addWidget(FTabelle, 1);
    FMueMin = new QLabel(this);
    FMueMin->setObjectName(QStringLiteral("pnlMueMin"));
    FMueMin->setFrameShape(QFrame::Panel);
    FMueMin->setFrameShadow(QFrame::Sunken);
    // The µ_min panel appears only for a positive position GST.
    FMueMin->setVisible(GST > 0);
    if (GST > 0) FMueMin->setText(QString::fromStdString(MinWinkelText(MinWinkel, GST)));
    l->addWidget(FMueMin);
    Knopfzeile(l, FDrucken, FSchliessen, this);
    connect(FDrucken, &QPushButton::clicked, this, [this] { Drucken(); });

    // Section 0 heads the row numbers that Felder adds, since the list is built with Nummern true.
    QStringList s{QStringLiteral("GST")};
    for (int c = 1; c <= Table.Columns() && c <= TTabelleV1::MaxSpalten; ++c) {
        const TGstDoubles *d = nullptr;
        std::string h;
        Table.GetColumn(c, d, h);
        // Headings are cut to 79 characters, and columns beyond MaxSpalten are left out; rows are
        // limited to MaxStellungen the same way.
        s << QString::fromStdString(h).left(79);
    }
    FTabelle->Header()->SetSections(s);
    QStringList z;
    for (int k = 1; k <= Table.Rows() && k <= MaxStellungen; ++k) z << QString::fromStdString(TabellenZeile(Table, k));
    FTabelle->SetZeilen(z);
    setMinimumSize(450, 206);
    resize(600, 366);
}

// Section 0 40 pixels, the value sections share the rest.
void TForm300::Spaltenbreiten(int w)
{
    TNewHeader *h = FTabelle->Header();
    // n is the column count capped at MaxSpalten, so sections run from 0 to n.
    const int n = FTable.Columns() < TTabelleV1::MaxSpalten ? FTable.Columns() : TTabelleV1::MaxSpalten;
    if (n < 1) return;
    h->SetSectionWidth(0, 40);
    for (int s = 1; s < n; ++s) h->SetSectionWidth(s, (w - 40) / n);
    // The last section takes the remainder of the integer division. For w 600 and n 3, sections 1
    // and 2 get 186 and section 3 gets 188, adding up to 600.
    h->SetSectionWidth(n, w - 40 - (n - 1) * ((w - 40) / n));
}

bool TForm300::Drucken()
{
    return TextDrucken(this, [this](const std::string &Datei) { return WertetabelleDrucken(Datei, &FTable); });
}

TPolForm::TPolForm(QWidget *Owner, const TPolTabelle &Pole, int Position, int Art)
    : QDialog(Owner), FPole(Pole), FPosition(Position), FArt(Art)
{
    setWindowTitle(QStringLiteral("Momentanpole in GST %1").arg(Position));
    auto *l = new QVBoxLayout(this);
    FTabelle = new TTabellenListe(false, this);
    FTabelle->OnResize = [this](int W) { Spaltenbreiten(W); };
    l->addWidget(FTabelle, 1);
    Knopfzeile(l, FDrucken, FSchliessen, this);
    connect(FDrucken, &QPushButton::clicked, this, [this] { Drucken(); });
    // Art 1 shows the pole coordinates in five sections; any other value shows the pole sequence
    // in six.
    if (Art == 1)
        FTabelle->Header()->SetSections({QStringLiteral("Pol"), QStringLiteral("Gerade 1"), QStringLiteral("Gerade 2"),
                                         QStringLiteral("x-Koordinate|mm"), QStringLiteral("y-Koordinate|mm")});
    else
        FTabelle->Header()->SetSections({QStringLiteral("Folge"), QStringLiteral("Pol"), QStringLiteral("Gerade 1"),
                                         QStringLiteral("Gerade 2"), QStringLiteral("Regel"), QStringLiteral("Schritte")});
    QStringList z;
    for (const std::string &s : Art == 1 ? MomentanPolZeilen(Pole, Position) : PolFolgeZeilen(Pole, Position))
        z << QString::fromStdString(s);
    FTabelle->SetZeilen(z);
    setMinimumSize(400, 206);
    resize(480, 366);
}

void TPolForm::Spaltenbreiten(int cw)
{
    TNewHeader *h = FTabelle->Header();
    if (FArt == 1) {
        // The widths add up to 50 + 4q. For cw 450, q is 100, giving 50, 90, 90, 110, 110.
        const int q = (cw - 50) / 4;
        const int w[5] = {50, q - 10, q - 10, q + 10, q + 10};
        for (int s = 0; s < 5; ++s) h->SetSectionWidth(s, w[s]);
    } else {
        // The widths add up to 110 + 4q. For cw 510, q is 100, giving 60, 50, 106, 106, 88, 100.
        const int q = (cw - 110) / 4;
        const int w[6] = {60, 50, q + 6, q + 6, q - 12, q};
        for (int s = 0; s < 6; ++s) h->SetSectionWidth(s, w[s]);
    }
}

bool TPolForm::Drucken()
{
    return TextDrucken(this, [this](const std::string &Datei) { return PolTabelleDrucken(Datei, FPole, FPosition); });
}

void ShowTabelle(QWidget *Owner, const TTabelleV1 &Table, int GST, double MinWinkel)
{
    // A table without rows or columns opens no window at all.
    if (Table.Rows() < 1 || Table.Columns() < 1) return;
    TForm300 f(Owner, Table, GST, MinWinkel);
    f.exec();
}

void ShowMomentanPolForm(QWidget *Owner, const TPolTabelle &Pole, int Position)
{
    TPolForm f(Owner, Pole, Position, 1);
    f.exec();
}

void ShowPolFolgeForm(QWidget *Owner, const TPolTabelle &Pole, int Position)
{
    TPolForm f(Owner, Pole, Position, 2);
    f.exec();
}

namespace {

// Enter confirms, Escape cancels, "+" and "-" step within the range.
class TGstSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void keyPressEvent(QKeyEvent *E) override
    {
        // Enter and Escape are handled only inside a QDialog; in any other window the key is
        // swallowed without effect.
        auto *d = qobject_cast<QDialog *>(window());
        switch (E->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (d) d->accept();
            return;
        case Qt::Key_Escape:
            if (d) d->reject();
            return;
        case Qt::Key_Plus:
            stepBy(1);
            return;
        case Qt::Key_Minus:
            stepBy(-1);
            return;
        default:
            QSpinBox::keyPressEvent(E);
        }
    }
};

} // namespace

void ShowEingabeGSTDialog(QWidget *Owner, bool &Ok, int &Position, int Mode, int Count)
{
    // With fewer than two positions there is nothing to choose: Position becomes 1 and Ok is set
    // without a dialog.
    if (Count < 2) {
        Position = 1;
        Ok = true;
        return;
    }
    Ok = false;
    QDialog d(Owner);
    d.setWindowTitle(QStringLiteral("Eingabe GST"));
    auto *l = new QVBoxLayout(&d);
    auto *t = new QLabel(Mode == 2 ? QStringLiteral("Geben Sie die gewünschte Getriebestellung an, für die die "
                                                    "Polfolge angezeigt werden soll.")
                                   : QStringLiteral("Geben Sie die gewünschte Getriebestellung an, für die die "
                                                    "Koordinaten der Momentanpole angezeigt werden sollen."),
                        &d);
    t->setWordWrap(true);
    l->addWidget(t);
    auto *s = new TGstSpin(&d);
    s->setObjectName(QStringLiteral("SpinEdit1"));
    s->setAccessibleName(QStringLiteral("GST"));
    s->setRange(1, Count);
    // The start value is Position clamped to 1 … Count, so 0 shows 1 and Count + 3 shows Count.
    s->setValue(Position <= 0 ? 1 : (Position > Count ? Count : Position));
    l->addWidget(s);
    auto *b = new QDialogButtonBox(&d);
    b->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    b->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(b);
    s->setFocus();
    // On cancel, Ok stays false and Position keeps its value.
    if (d.exec() == QDialog::Accepted) {
        Position = s->value();
        Ok = true;
    }
}

void AntriebsTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D, int Kind)
{
    if (Kind == 3) {
        ShowTabelle(Owner, TabelleAntriebskraft(D));
        return;
    }
    // Kind 2 gives a table only when Antrieb is 6, and otherwise nothing is shown. Any other Kind
    // gives the variant-1 table.
    if (Kind == 2 && D.Struktur.Antrieb != 6) return;
    ShowTabelle(Owner, TabelleAntriebsgroessen(D, Kind == 2 ? 2 : 1));
}

void UeGroessenTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D)
{
    const int k = D.Struktur.AktDGB;
    double m = 0;
    int gst = 0;
    // When UeGroessenMueMin leaves gst at 0, the table window hides the µ_min panel.
    UeGroessenMueMin(D, k, m, gst);
    ShowTabelle(Owner, TabelleUeGroessen(D, k), gst, m);
}

void FGroessenTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D, int q, int PunktCode)
{
    ShowTabelle(Owner, TabelleFuehrungsgroessen(D, q, PunktCode));
}

void IstWerteTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D)
{
    ShowTabelle(Owner, TabelleIstWerte(D.Aufgabe));
}

QString KeinePoleText(int Position, int Mode)
{
    return QStringLiteral("Für die Getriebestellung ") + QString::number(Position) +
           QStringLiteral(" liegen keine Informationen ") +
           (Mode == 2 ? QStringLiteral("zur Berechnungsreihenfolge der Momentanpole vor!")
                      : QStringLiteral("zu den Momentanpolen vor!"));
}

void PolFensterZeigen(QWidget *Owner, const TGetriebeDaten &D, int Mode)
{
    bool ok = false;
    int p = 1;
    // The dialog always starts at position 1.
    ShowEingabeGSTDialog(Owner, ok, p, Mode, D.Steuerung.Stellungen);
    if (!ok) return;
    // A position with no pole data gives an information message instead of an empty window.
    if (PolAnzahl(D.Pole, p, Mode != 2) == 0) {
        InfoMessage(KeinePoleText(p, Mode));
        return;
    }
    if (Mode == 2) ShowPolFolgeForm(Owner, D.Pole, p);
    else ShowMomentanPolForm(Owner, D.Pole, p);
}
