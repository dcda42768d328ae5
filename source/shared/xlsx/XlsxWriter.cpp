#include "shared/xlsx/XlsxWriter.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <xlsxwriter.h>

namespace {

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
            Fehler = lxw_strerror(e);
            return false;
        }
    }
    return true;
}

} // namespace

bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler)
{
    Fehler.clear();
    const size_t Strich = Pfad.rfind('/');
    const std::string Ordner = Strich == std::string::npos ? "." : (Strich == 0 ? "/" : Pfad.substr(0, Strich));
    const std::string Name = Strich == std::string::npos ? Pfad : Pfad.substr(Strich + 1);
    std::string Temp = Ordner + "/." + Name + ".XXXXXX";
    const int fd = ::mkstemp(Temp.data());
    if (fd < 0) {
        Fehler = std::strerror(errno);
        return false;
    }
    ::close(fd);

    // The writer formats numbers with the C library, which follows LC_NUMERIC: under a German
    // locale it would write "15,5", which no reader takes for a number. C numbers for this
    // thread only, while the workbook is written.
    const locale_t CLocale = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t Vorher = CLocale ? ::uselocale(CLocale) : static_cast<locale_t>(nullptr);
    lxw_workbook *wb = workbook_new(Temp.c_str());
    bool Ok = wb != nullptr;
    if (!Ok) Fehler = "Arbeitsmappe konnte nicht angelegt werden";
    for (size_t i = 0; Ok && i < Mappe.Blaetter.size(); ++i) Ok = BlattSchreiben(wb, Mappe.Blaetter[i], Fehler);
    if (wb) {
        // Closing writes the file; it also frees the workbook after an earlier failure.
        const lxw_error e = workbook_close(wb);
        if (Ok && e != LXW_NO_ERROR) {
            Ok = false;
            Fehler = lxw_strerror(e);
        }
    }
    if (CLocale) {
        ::uselocale(Vorher);
        ::freelocale(CLocale);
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
            Fehler = std::strerror(errno);
        }
    }
    if (!Ok) ::unlink(Temp.c_str());
    return Ok;
}
