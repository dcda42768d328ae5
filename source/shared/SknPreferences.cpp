/*
 * Holds this program's XML preferences, whose five top-level sections are cached in member
 * pointers that SectionsChanged refreshes. Recent-file lists and per-section settings are read
 * from and written into those tags, and each written section is marked owned. When merging with
 * the file on disk, only sections not owned are taken over from disk. SknPrefs gives one shared
 * instance with its defaults registered on first use, and the folder helpers choose where settings
 * and user data live.
 */
#include "shared/SknPreferences.h"

#include "shared/SafeFile.h"
#include "shared/XMLHelpers.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order matches the slot arrays in SectionsChanged and MergeForeign, which index these names
// by position.
constexpr const char *SectionNames[] = {"recent_skn_files", "recent_vtw_files", "settings_skn",
                                        "settings_vtw", "settings_multiopt"};

bool IsExistingFile(const std::string &path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts; a folder or a missing name does not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool IsWritableFolder(const std::string &dir)
{
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK) == 0;
}

std::string XdgBvkFolder()
{
    const char *x = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative or empty XDG_CONFIG_HOME falls back to HOME: HOME=/home/u gives
    // /home/u/.config/bvk/, and with HOME unset the result is /.config/bvk/.
    if (x && *x == '/') {
        base = x;
    } else {
        const char *h = std::getenv("HOME");
        base = std::string(h && *h ? h : "") + "/.config";
    }
    return WithSlash(base) + "bvk/";
}

// Folder of the user's own document folders: the program folder when it is writable.
std::string UserBase(const std::string &appPath)
{
    // Folder names are appended to the result directly; RegisterSknDefaults passes appPath through
    // WithSlash first.
    return IsWritableFolder(appPath) ? appPath : XdgBvkFolder();
}

} // namespace

// Running SectionsChanged here sets all five section pointers from construction on.
TSKNPreferences::TSKNPreferences() { SectionsChanged(); }

void TSKNPreferences::SectionsChanged()
{
    TXMLTag **slots[] = {&FRecentSkn, &FRecentVtw, &FSettingsSkn, &FSettingsVtw, &FSettingsMultiOpt};
    for (size_t i = 0; i < 5; ++i) {
        // A section missing from the root is added empty instead of leaving its slot null.
        TXMLTag *t = Root()->Items.FindTag(SectionNames[i]);
        *slots[i] = t ? t : Root()->AddTag(SectionNames[i]);
    }
}

void TSKNPreferences::LoadFromFile(const std::string &fileName)
{
    TCustomXMLPreferences::LoadFromFile(fileName);
}

void TSKNPreferences::MarkSectionOwned(const TXMLTag *section)
{
    if (!section) return;
    // A name is recorded once; XmlSameText decides what counts as the same name.
    for (const auto &n : FOwned)
        if (XmlSameText(n, section->Name)) return;
    FOwned.push_back(section->Name);
}

void TSKNPreferences::MergeForeign(TXMLTag *diskRoot)
{
    TCustomXMLPreferences::MergeForeign(diskRoot);
    // Refreshing the pointers before filling mine makes it hold the tags now in the root, whatever
    // the base merge did.
    SectionsChanged();
    TXMLTag *mine[] = {FRecentSkn, FRecentVtw, FSettingsSkn, FSettingsVtw, FSettingsMultiOpt};
    for (size_t i = 0; i < 5; ++i) {
        bool owned = false;
        // A section this program wrote keeps its own content; only the others follow the disk.
        for (const auto &n : FOwned) owned = owned || XmlSameText(n, SectionNames[i]);
        if (owned) continue;
        TXMLTag *disk = diskRoot->Items.FindTag(SectionNames[i]);
        if (!disk) continue;
        // Another program's section: take it as it is on disk now.
        mine[i]->Items.Clear();
        // The children are then moved one at a time from the front of the disk tag, which is left
        // empty, so their order is kept.
        mine[i]->Attributes = disk->Attributes;
        while (disk->Items.Count() > 0) mine[i]->Items.Add(disk->Items.Delete(0));
    }
}

std::vector<std::string> TSKNPreferences::LoadRecentFiles(const TXMLTag *section) const
{
    std::vector<std::string> list;
    if (!section) return list;
    for (int i = 0; i < section->Items.TagCount(); ++i) {
        const std::string name = section->Items.Tags(i)->Text();
        // Missing files and repeats are dropped, keeping the first occurrence in order: entries a,
        // gone, b, a give a, b.
        if (!IsExistingFile(name)) continue;
        bool dup = false;
        for (const auto &l : list) dup = dup || l == name;
        if (!dup) list.push_back(name);
    }
    return list;
}

void TSKNPreferences::SaveRecentFiles(TXMLTag *section, const std::vector<std::string> &newestFirst)
{
    if (!section) return;
    // The old entries are replaced entirely; marking the section owned keeps this list when
    // MergeForeign next runs.
    section->Items.Clear();
    for (const auto &f : newestFirst) TXMLTag::Create(section, "file", f);
    MarkSectionOwned(section);
}

std::string TSKNPreferences::ReadSectionSetting(const TXMLTag *sectionTag, std::string_view section,
                                                std::string_view name, std::string_view def) const
{
    // The default comes back when the section tag, the subsection, the setting or its Value
    // attribute is missing; a present but empty Value is returned as empty.
    if (!sectionTag) return std::string(def);
    const TXMLTag *s = sectionTag->Items.FindTag(section);
    const TXMLTag *n = s ? s->Items.FindTag(name) : nullptr;
    if (!n || !n->HasAttribute("Value")) return std::string(def);
    return n->GetAttribute("Value");
}

void TSKNPreferences::WriteSectionSetting(TXMLTag *sectionTag, std::string_view section,
                                          std::string_view name, std::string_view value)
{
    if (!sectionTag) return;
    TXMLTag *s = sectionTag->Items.FindTag(section);
    // Missing levels are created on the way down, so a first write makes both the subsection and
    // the setting.
    if (!s) s = sectionTag->AddTag(section);
    TXMLTag *n = s->Items.FindTag(name);
    if (!n) n = s->AddTag(name);
    n->SetAttribute("Value", value);
    MarkSectionOwned(sectionTag);
}

TSKNPreferences &SknPrefs()
{
    static TSKNPreferences prefs;
    // Both statics are initialised once, on the first call; the comma expression runs
    // RegisterSknDefaults before prefs is first returned, and later calls skip it.
    static const bool registered = (RegisterSknDefaults(prefs, ProgramFolder()), true);
    (void)registered;
    return prefs;
}

std::string ProgramFolder()
{
    char buf[4096];
    // readlink does not terminate the buffer, so the string is built from the returned length; a
    // failure gives "./".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // The result keeps the trailing slash: /opt/bvk/bin/skn gives /opt/bvk/bin/.
    return slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
}

std::string ConfigDirectory(const std::string &appPath)
{
    const std::string app = WithSlash(appPath);
    const std::string config = app + "config/";
    struct stat st {};
    // An existing config folder is used only when writable, else the XDG folder even if the
    // program folder is writable. Without config/, it is chosen when the program folder is
    // writable, so a read-only /opt/bvk/ gives the XDG folder.
    if (::stat(config.c_str(), &st) == 0) {
        if (IsWritableFolder(config)) return config;
    } else if (IsWritableFolder(app)) {
        return config;
    }
    return XdgBvkFolder();
}

std::string SettingsFileName(const std::string &appPath)
{
    return ConfigDirectory(appPath) + "settings.xml";
}

void RegisterSknDefaults(TCustomXMLPreferences &p, const std::string &appPathIn)
{
    using V = TPrefVariant;
    const std::string app = WithSlash(appPathIn);
    // User folders follow UserBase, while the data folders registered below are always in the
    // program folder.
    const std::string user = UserBase(app);
    p.RegisterDefault("Directories", "SknUserDirectory", V::Text(user + "DAT_SKN"));
    p.RegisterDefault("Directories", "VtwUserDirectory", V::Text(user + "DAT_VTW"));
    p.RegisterDefault("Directories", "TsuUserDirectory", V::Text(user + "DAT_TSU"));

    std::string temp = PrivateTempDir();
    // When the private folder cannot be made, Temp falls back to TMPDIR or /tmp, the same base
    // that PrivateTempDir starts from.
    if (temp.empty()) {
        const char *t = std::getenv("TMPDIR");
        temp = t && *t ? t : "/tmp";
    }
    // No Windows folders here; the entries stay for programs that look them up.
    p.RegisterDefault("Directories", "AppPath", V::Text(app), true);
    p.RegisterDefault("Directories", "Windows", V::Text(""), true);
    p.RegisterDefault("Directories", "System32", V::Text(""), true);
    p.RegisterDefault("Directories", "Temp", V::Text(WithSlash(temp)), true);
    p.RegisterDefault("Directories", "SknDataDirectory", V::Text(app + "DAT_SKN"), true);
    p.RegisterDefault("Directories", "VtwDataDirectory", V::Text(app + "DAT_VTW"), true);
    p.RegisterDefault("Directories", "TsuDataDirectory", V::Text(app + "DAT_TSU"), true);
    p.RegisterDefault("IniFiles", "SKNIniFile", V::Text(ConfigDirectory(app) + "skn.ini"), true);

    p.RegisterDefault("IsoCalc", "Priority", V::Constant(3));
    p.RegisterDefault("IsoCalc", "RefreshTimer", V::Constant(500));
    p.RegisterDefault("IsoCalc", "AutoResSKN", V::Constant(3));
    p.RegisterDefault("IsoCalc", "AutoResVTW", V::Constant(4));
    p.RegisterDefault("IsoCalc", "StartResSKN", V::Constant(2));
    p.RegisterDefault("IsoCalc", "StartResVTW", V::Constant(3));
    p.RegisterDefault("IsoGraph3D", "MinMouseSpeedToRotate", V::Constant(200));
    p.RegisterDefault("IsoGraph3D", "MaxMouseSpeedToRotate", V::Constant(800));
    p.RegisterDefault("IsoGraph3D", "MaxRotateSpeed", V::Constant(30));
    p.RegisterDefault("IsoGraph3D", "RotateTimerInterval", V::Constant(25));
    p.RegisterDefault("Global", "AskFileRegistration", V::Text("Ja"));
    p.RegisterDefault("GraphicOptions", "ShowPlaneNumbers", V::Boolean(false));
    p.RegisterDefault("GraphicOptions", "ShowCouplePathNumbers", V::Boolean(false));
    p.RegisterDefault("GraphicOptions", "DefaultPlaneLength", V::Constant(20), true);
    p.RegisterDefault("GraphicOptions", "ShowMultipleGST", V::Boolean(false));
    p.RegisterDefault("GraphicOptions", "ShowSollIstFehler", V::Boolean(true));
    p.RegisterDefault("GraphicOptions", "UeFShowPointNumbers", V::Boolean(true));
    p.RegisterDefault("GraphicOptions", "HideLinesBetweenPoints", V::Boolean(false));
}
