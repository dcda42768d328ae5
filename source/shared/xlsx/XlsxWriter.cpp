#include "shared/xlsx/XlsxWriter.h"

#include <cerrno>
#include <clocale>
#include <fcntl.h>
#include <sys/stat.h>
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
        return "Sie haben keine Schreibberechtigung für diesen Ordner.";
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

// Empty after the temporary file's data are on the disk, else the reason.
std::string TempDateiSichern(const std::string &Temp)
{
    const int fd = ::open(Temp.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return DateiFehlerText(errno);
    std::string Fehler;
    if (::fsync(fd) != 0) Fehler = DateiFehlerText(errno);
    if (::close(fd) != 0 && Fehler.empty()) Fehler = DateiFehlerText(errno);
    return Fehler;
}

std::string TempDateiBeimZiel(const std::string &Muster)
{
    std::string Temp = Muster;
    const int fd = ::mkstemp(Temp.data());
    if (fd < 0) return {};
    ::close(fd);
    return Temp;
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
    return ExcelMappeSpeichern(Mappe, Pfad, Fehler, TempDateiBeimZiel);
}

bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler,
                         const TXlsxTempDatei &TempDatei)
{
    Fehler.clear();
    const size_t Strich = Pfad.rfind('/');
    const std::string Ordner = Strich == std::string::npos ? "." : (Strich == 0 ? "/" : Pfad.substr(0, Strich));
    const std::string Name = Strich == std::string::npos ? Pfad : Pfad.substr(Strich + 1);
    errno = 0;
    const std::string Temp = TempDatei(Ordner + "/." + Name + ".XXXXXX");
    if (Temp.empty()) {
        Fehler = DateiFehlerText(errno);
        return false;
    }

    // The writer formats numbers with the C library, which follows LC_NUMERIC: under a German
    // locale it would write "15,5", which no reader takes for a number. C numbers for this
    // thread only, while the workbook is written.
    const locale_t CLocale = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t Vorher = CLocale ? ::uselocale(CLocale) : static_cast<locale_t>(nullptr);
    lxw_workbook *wb = workbook_new(Temp.c_str());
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
        // A full disk may show only now, when the data reach it.
        Fehler = TempDateiSichern(Temp);
        Ok = Fehler.empty();
    }
    if (Ok) {
        // Keep the permissions of a replaced file; a new one gets 0666 & ~umask like any save.
        struct stat st {};
        mode_t Modus;
        if (::stat(Pfad.c_str(), &st) == 0) {
            Modus = st.st_mode & 07777;
        } else {
            const mode_t Maske = ::umask(0);
            ::umask(Maske);
            Modus = 0666 & ~Maske;
        }
        ::chmod(Temp.c_str(), Modus);
        if (::rename(Temp.c_str(), Pfad.c_str()) != 0) {
            Ok = false;
            Fehler = DateiFehlerText(errno);
        }
    }
    if (!Ok) ::unlink(Temp.c_str());
    return Ok;
}
