/*
 * Builds a film of a linkage window: for each position it paints the schematic (and, when visible,
 * the diagram beside it) into one picture, optionally scales it, adds it as a GIF frame and saves
 * it as a BMP. The BMP names then go into a list file. The user picks targets for the GIF and for
 * a video, and the video is made by an external tool from that list. IFilmFenster supplies the
 * paint boxes, the document and the stepping. CreateMovie stops the window's animation first and
 * steps the position itself between frames. The tool bar's widgets hold the target folder, the
 * play time in seconds and the optional height scaling.
 */
#include "selkan/SchemaFilm.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/film/FilmRegeln.h"
#include "selkan/film/GifAnimation.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

#include <exception>
#include <string>
#include <vector>

namespace {

// Converts a std::string to a QString for the file-name rules, which work on std::string.
QString Q(const std::string &S) { return QString::fromStdString(S); }

void SpeicherFehler(const QString &Datei)
{
    ErrorMessage(QStringLiteral("Das Speichern der Datei \"") + Datei +
                 QStringLiteral("\" konnte nicht erfolgreich durchgeführt werden. Überprüfen Sie den Datenträger!"));
}

// Yes, No or Cancel for an existing file.
enum TAntwort { aJa, aNein, aAbbruch };
// The box belongs to the active modal dialog if there is one, else to the active window. Escape
// and the window's close button act as "Abbrechen", and any result other than "Ja" or "Nein"
// counts as a cancel.
TAntwort Ueberschreiben()
{
    QWidget *owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QMessageBox b(QMessageBox::Question, QStringLiteral("Bestätigen"),
                  QStringLiteral("Soll die vorhandene Datei überschrieben werden?"), QMessageBox::NoButton, owner);
    QPushButton *ja = b.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *nein = b.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton *abbruch = b.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    b.setDefaultButton(ja);
    b.setEscapeButton(abbruch);
    b.exec();
    return b.clickedButton() == ja ? aJa : (b.clickedButton() == nein ? aNein : aAbbruch);
}

// The save dialog until a new file or "Ja" for an existing one; empty when given up.
QString ZielWaehlen(QWidget *Owner, const QString &Titel, const QString &Filter, const QString &Ext,
                    const QString &Ordner, const QString &Name)
{
    // The platform's overwrite prompt is turned off so this loop can offer three choices. "Nein"
    // reopens the save dialog, "Abbrechen" gives up.
    for (;;) {
        TSaveDlgParams p;
        p.Owner = Owner;
        p.Title = Titel;
        p.Filter = Filter;
        p.DefaultExt = Ext;
        p.InitialDir = Ordner;
        // The dialog opens on the proposed name inside the chosen folder, e.g. folder +
        // "/Projekt.gif".
        p.FileName = Ordner + QLatin1Char('/') + Name;
        p.ConfirmOverwrite = false;
        ExecuteSaveDialog(p);
        if (!p.FileOk) return {};
        if (!QFileInfo::exists(p.FileName)) return p.FileName;
        switch (Ueberschreiben()) {
        case aJa:
            return p.FileName;
        case aNein:
            continue;
        case aAbbruch:
            return {};
        }
    }
}

} // namespace

// Defaults: the target folder "SELKAN Movie" in the home directory, a play time of 2 s (range 1 to
// 100) and a scaled height of 250 px (range 100 to 1000). Scaling is off.
TMovieToolBar::TMovieToolBar(IFilmFenster &Form) : QToolBar(Form.FilmWidget()), FForm(Form)
{
    setObjectName(QStringLiteral("tlbMovie"));
    setWindowTitle(QStringLiteral("Film"));
    FFileName = new QLineEdit(QDir::homePath() + QStringLiteral("/SELKAN Movie"), this);
    FFileName->setObjectName(QStringLiteral("edtMovieFileName"));
    FFileName->setAccessibleName(QStringLiteral("Zielverzeichnis"));
    FFileName->setMinimumWidth(160);
    addWidget(FFileName);
    auto *l = new QLabel(QStringLiteral(" Abspieldauer: "), this);
    addWidget(l);
    FTime = new QSpinBox(this);
    FTime->setObjectName(QStringLiteral("seMovieTime"));
    FTime->setRange(1, 100);
    FTime->setValue(2);
    FTime->setAccessibleName(QStringLiteral("Abspieldauer"));
    l->setBuddy(FTime);
    addWidget(FTime);
    addWidget(new QLabel(QStringLiteral(" s "), this));
    FResize = new QCheckBox(QStringLiteral("Höhe skalieren auf "), this);
    FResize->setObjectName(QStringLiteral("chkResize"));
    addWidget(FResize);
    FHeight = new QSpinBox(this);
    FHeight->setObjectName(QStringLiteral("seHeight"));
    FHeight->setRange(100, 1000);
    FHeight->setValue(250);
    FHeight->setAccessibleName(QStringLiteral("Höhe"));
    addWidget(FHeight);
    addWidget(new QLabel(QStringLiteral(" Pixel "), this));
    FSetRatio = new QPushButton(QStringLiteral("Seitenverhältnis anpassen"), this);
    FSetRatio->setObjectName(QStringLiteral("btnSetRatio"));
    addWidget(FSetRatio);
    FCreate = new QPushButton(QStringLiteral("Film erstellen"), this);
    FCreate->setObjectName(QStringLiteral("btnCreateMovie"));
    addWidget(FCreate);
    connect(FSetRatio, &QPushButton::clicked, this, [this] { SetRatio(); });
    // CreateMovie runs modal dialogs and waits for the external tool, so the tool bar may be
    // deleted before it returns. The QPointer keeps the error message and the re-enabling from
    // touching a destroyed object. Any std::exception from the export becomes one message.
    connect(FCreate, &QPushButton::clicked, this, [this] {
        QPointer<TMovieToolBar> self(this);
        // No second film while the first one waits for its dialogs or the video tool.
        FCreate->setEnabled(false);
        try {
            CreateMovie();
        } catch (const std::exception &) {
            if (self) ErrorMessage(QStringLiteral("Der Film konnte nicht erstellt werden."));
        }
        if (self) FCreate->setEnabled(true);
    });
}

void TMovieToolBar::SetRatio()
{
    // SeitenverhaeltnisAenderung gives a width change d, which may be negative, from the sizes of
    // the two boxes. Only the frame's width changes; its height stays.
    const TPaintBoxWC *s = FForm.SchemeBox()->PaintBox();
    const int d = SeitenverhaeltnisAenderung(s->width(), s->height(), FForm.DiagramVisible(),
                                             FForm.DiagramBox()->PaintBox()->width());
    QWidget *fenster = FForm.FilmWidget();
    QWidget *rahmen = fenster->parentWidget() ? fenster->parentWidget() : fenster;
    rahmen->resize(rahmen->width() + d, rahmen->height());
}

bool TMovieToolBar::CreateMovie()
{
    // The folder comes from the text through FilmOrdner and must be an existing directory.
    // Otherwise the export ends with a message before anything is written.
    const QString ordner = Q(FilmOrdner(FFileName->text().trimmed().toStdString()));
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
        ErrorMessage(QStringLiteral("Das Verzeichnis ") + ordner + QStringLiteral(" existiert nicht."));
        return false;
    }
    const QString absolut = QFileInfo(ordner).absoluteFilePath();
    const std::string name = FilmName(FForm.ProjektText().toStdString());
    const TGetriebeDaten *doc = FForm.Document();
    const int n = FForm.Positions();
    // Without a document or with no positions the export ends with false and no message.
    if (!doc || n < 1) return false;
    // The running animation is stopped so that only the StepPosition calls below move the position
    // between frames.
    FForm.StopAnimation(false);

    TPaintBoxWC *schema = FForm.SchemeBox()->PaintBox();
    TPaintBoxWC *diagramm = FForm.DiagramBox()->PaintBox();
    const bool mitDiagramm = FForm.DiagramVisible();
    // gesamt is the size of the composed picture; bild is the size of a frame after the optional
    // scaling to FHeight.
    const TFilmGroesse gesamt = FilmGesamtbild(schema->width(), schema->height(), mitDiagramm, diagramm->width());
    const TFilmGroesse bild = FilmBild(gesamt, FResize->isChecked(), FHeight->value());
    // The GIF loops unless the document's GrafikOptionen[1] is set.
    const bool loop = !doc->Optionen.GrafikOptionen[1];
    // The display time of each frame comes from the number of positions and the play time in
    // seconds.
    const int dauer = FilmBildDauerMs(n, FTime->value());
    const QString unterordner = absolut + QLatin1Char('/') + Q(name);
    QDir().mkpath(unterordner);

    TGifAnimation gif;
    std::vector<std::string> liste;
    // One RGB32 picture is reused for every frame and cleared to white first, so nothing from the
    // previous position shows through.
    QImage komposit(gesamt.Breite, gesamt.Hoehe, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i) {
        komposit.fill(Qt::white);
        {
            QPainter p(&komposit);
            // PaintNow draws the current position before its bitmap is copied; without it the
            // bitmap could still show an earlier state.
            schema->PaintNow();
            p.drawImage(0, 0, schema->Bitmap());
            if (mitDiagramm) {
                diagramm->PaintNow();
                // The diagram starts 10 px right of the schematic, and a grey line runs down the
                // whole height 5 px right of it. For a schematic 400 px wide, the line is at x =
                // 405 and the diagram starts at x = 410.
                p.drawImage(schema->width() + 10, 0, diagramm->Bitmap());
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
                p.drawLine(schema->width() + 5, 0, schema->width() + 5, gesamt.Hoehe - 1);
            }
        }
        // Scaling ignores the aspect ratio, so bild's size is met exactly. The result is converted
        // back to RGB32 because AddFrame reads 32-bit pixels; the unscaled picture already has
        // that format.
        const QImage b = FResize->isChecked() ? komposit.scaled(bild.Breite, bild.Hoehe, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation)
                                                  .convertToFormat(QImage::Format_RGB32)
                                              : komposit;
        // The row stride is passed separately because bytesPerLine may exceed width × 4.
        gif.AddFrame(reinterpret_cast<const uint32_t *>(b.constBits()), b.width(), b.height(),
                     static_cast<int>(b.bytesPerLine()), false, loop, dauer);
        // The BMP name uses the window's current position, not the loop index.
        const QString datei = Q(FilmBildDatei(absolut.toStdString(), name, FForm.Position()));
        // The first failed BMP ends the export with a message. Neither the list nor the GIF is
        // written then, and the BMPs saved so far stay.
        if (!b.save(datei, "BMP")) {
            SpeicherFehler(datei);
            return false;
        }
        liste.push_back(datei.toStdString());
        // With n positions there are n − 1 steps, so n = 3 gives frames at the start position and
        // the next two. No step follows the last frame.
        if (i < n - 1) FForm.StepPosition(false);
    }
    // The list file names every saved BMP in frame order; the video tool reads it.
    const QString listenDatei = Q(FilmListenDatei(absolut.toStdString(), name));
    if (!FilmListeSpeichern(listenDatei.toStdString(), liste)) {
        SpeicherFehler(listenDatei);
        return false;
    }

    // A cancelled GIF dialog skips only the GIF. The video dialog still follows.
    QString gifDatei = ZielWaehlen(FForm.FilmWidget(), QStringLiteral("Animiertes Gif speichern"),
                                   QStringLiteral("GIF-Dateien (*.gif)|*.gif|Alle Dateien (*.*)|*.*"), QStringLiteral("gif"),
                                   absolut, Q(name) + QStringLiteral(".gif"));
    if (!gifDatei.isEmpty() && !gif.SaveToFile(gifDatei.toStdString())) {
        SpeicherFehler(gifDatei);
        return false;
    }

    const QString videoDatei = ZielWaehlen(FForm.FilmWidget(), QStringLiteral("Video-Datei speichern"),
                                           QStringLiteral("Video-Dateien (*.avi)|*.avi|Alle Dateien (*.*)|*.*"),
                                           QStringLiteral("avi"), absolut, Q(name) + QStringLiteral(".avi"));
    bool video = false;
    if (!videoDatei.isEmpty()) {
        // Without an explicit Img2AviProgram, the tool is "img2avi" appended to the program
        // folder.
        const QString werkzeug = Img2AviProgram.isEmpty() ? ProgramFileFolder() + QStringLiteral("img2avi") : Img2AviProgram;
        QPointer<TMovieToolBar> self(this);
        // The tool gets the list file, the video target, a frame rate derived from the positions
        // and the play time, and the compressor choice "select".
        const QStringList args = {QStringLiteral("-list"), listenDatei, videoDatei, QStringLiteral("-f"),
                                  Q(std::to_string(FilmBildrate(n, FTime->value()))), QStringLiteral("-c"),
                                  QStringLiteral("select")};
        const int rc = LaunchProgramWait(werkzeug, args);
        // If the tool bar was deleted during the wait, the export returns at once without touching
        // any member.
        if (!self) return false;
        // The video counts as made only when the tool returns 0 and the target exists as a
        // non-empty file.
        video = rc == 0 && QFileInfo(videoDatei).isFile() && QFileInfo(videoDatei).size() > 0;
        if (!video) ErrorMessage(QStringLiteral("Die Video-Datei konnte nicht erstellt werden."));
    }
    if (!gifDatei.isEmpty() && ConfirmYesNo(QStringLiteral("Erstellte GIF-Datei anzeigen?"))) ShellOpenDocument(gifDatei, false);
    if (video && ConfirmYesNo(QStringLiteral("Erstellte AVI-Datei anzeigen?"))) ShellOpenDocument(videoDatei, false);
    // True also when the GIF was skipped or the video failed, as long as all BMPs and the list
    // were saved.
    return true;
}
