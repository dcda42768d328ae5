#include "shared/xlsx/XlsxWriter.h"

#include "shared/SafeFile.h"

#include <cerrno>
#include <clocale>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include <xlsxwriter.h>

namespace {

// The reason of a failed file operation, in the words of the program's messages.
std::string DateiFehlerText(int Nummer)
{
    switch (Nummer) {
    case ENOSPC:
    case EDQUOT:
        return "Auf dem Datenträger ist nicht genügend Speicherplatz frei.";
    case EACCES:
    case EPERM:
        // The save is refused for a write-protected file as well as for its folder.
        return "Sie haben keine Schreibberechtigung für diese Datei oder ihren Ordner.";
    case EISDIR:
        return "Unter diesem Namen gibt es bereits einen Ordner.";
    case EINVAL:
        // What the save refuses to replace: a pipe or a device.
        return "Unter diesem Namen steht keine gewöhnliche Datei.";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt.";
    case ENOENT:
    case ENOTDIR:
        return "Der Ordner existiert nicht.";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang.";
    case EFBIG:
        return "Die Datei ist zu groß.";
    case EIO:
        return "Beim Schreiben auf den Datenträger ist ein Ein-/Ausgabefehler aufgetreten.";
    default:
        return "Die Datei konnte nicht geschrieben werden (Systemfehler " + std::to_string(Nummer) + ").";
    }
}

// The writer's own error codes; its file errors carry their cause in errno.
std::string SchreiberFehlerText(lxw_error e, int Nummer)
{
    switch (e) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "Nicht genügend Arbeitsspeicher.";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return Nummer != 0 ? DateiFehlerText(Nummer) : "Die Datei konnte nicht geschrieben werden.";
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return "Ein Arbeitsblatt hat einen ungültigen oder doppelten Namen.";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return "Ein Text ist für eine Zelle zu lang.";
    default:
        return "Die Arbeitsmappe konnte nicht erstellt werden.";
    }
}

// Copies the finished workbook out of its memory file into the save.
bool MappeKopieren(int Fd, const TFileWrite &Write)
{
    char Puffer[65536];
    for (off_t Stelle = 0;;) {
        const ssize_t n = ::pread(Fd, Puffer, sizeof Puffer, Stelle);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!Write(std::string_view(Puffer, static_cast<size_t>(n)))) return false;
        Stelle += n;
    }
}

bool BlattSchreiben(lxw_workbook *wb, const TExcelBlatt &B, std::string &Fehler)
{
    lxw_worksheet *ws = workbook_add_worksheet(wb, B.Name.c_str());
    if (!ws) {
        Fehler = "Arbeitsblatt \"" + B.Name + "\" konnte nicht angelegt werden";
        return false;
    }
    for (const TExcelZelle &Z : B.Zellen) {
        const auto r = static_cast<lxw_row_t>(Z.Zeile - 1);
        const auto c = static_cast<lxw_col_t>(Z.Spalte - 1);
        const lxw_error e = Z.Art == TZellArt::Text ? worksheet_write_string(ws, r, c, Z.Text.c_str(), nullptr)
                                                    : worksheet_write_number(ws, r, c, Z.Wert, nullptr);
        if (e != LXW_NO_ERROR) {
            Fehler = SchreiberFehlerText(e, 0);
            return false;
        }
    }
    return true;
}

} // namespace

bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler)
{
    return ExcelMappeSpeichern(Mappe, Pfad, Fehler, [](const TFileWrite &Write, std::string_view Bytes) {
        return Write(Bytes);
    });
}

bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler,
                         const TXlsxAusgabe &Ausgabe)
{
    Fehler.clear();
    // The writer wants a file name. It gets a file in memory, so an export killed while the
    // workbook is built leaves nothing on a disk; only the save writes beside the target.
    const int Speicher = ::memfd_create("xlsx", MFD_CLOEXEC);
    if (Speicher < 0) {
        Fehler = DateiFehlerText(errno);
        return false;
    }
    const std::string SpeicherName = "/proc/self/fd/" + std::to_string(Speicher);

    // The writer formats numbers with the C library, which follows LC_NUMERIC: under a German
    // locale it would write "15,5", which no reader takes for a number. C numbers for this
    // thread only, while the workbook is written.
    const locale_t CLocale = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t Vorher = CLocale ? ::uselocale(CLocale) : static_cast<locale_t>(nullptr);
    lxw_workbook *wb = workbook_new(SpeicherName.c_str());
    bool Ok = wb != nullptr;
    if (!Ok) Fehler = "Die Arbeitsmappe konnte nicht angelegt werden.";
    for (size_t i = 0; Ok && i < Mappe.Blaetter.size(); ++i) Ok = BlattSchreiben(wb, Mappe.Blaetter[i], Fehler);
    if (wb) {
        // Closing writes the file; it also frees the workbook after an earlier failure.
        errno = 0;
        const lxw_error e = workbook_close(wb);
        const int Nummer = errno;
        if (Ok && e != LXW_NO_ERROR) {
            Ok = false;
            Fehler = SchreiberFehlerText(e, Nummer);
        }
    }
    if (CLocale) {
        ::uselocale(Vorher);
        ::freelocale(CLocale);
    }
    if (Ok) {
        Ok = SaveFileAtomic(Pfad, [&](const TFileWrite &Write) {
            return MappeKopieren(Speicher, [&](std::string_view Bytes) { return Ausgabe(Write, Bytes); });
        });
        if (!Ok) Fehler = DateiFehlerText(errno);
    }
    ::close(Speicher);
    return Ok;
}
