#pragma once
// The program settings of the suite: the store with its free sections, the registered
// defaults and where the settings file lives.
#include "shared/XMLPrefs.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSKNPreferences : public TCustomXMLPreferences {
public:
    TSKNPreferences();
    void LoadFromFile(const std::string &FileName) override;

    TXMLTag *RecentSknFilesTag() const { return FRecentSkn; }
    TXMLTag *RecentVtwFilesTag() const { return FRecentVtw; }
    TXMLTag *SettingsSknTag() const { return FSettingsSkn; }
    TXMLTag *SettingsVtwTag() const { return FSettingsVtw; }
    TXMLTag *SettingsMultiOptTag() const { return FSettingsMultiOpt; }

    // Texts of the section's "file" children, newest first, leaving out names that are not
    // existing files.
    std::vector<std::string> LoadRecentFiles(const TXMLTag *SectionTag) const;
    // Replaces the section's children by one "file" element per name, newest first.
    void SaveRecentFiles(TXMLTag *SectionTag, const std::vector<std::string> &NewestFirst);
    std::vector<std::string> LoadRecentSknFiles() const { return LoadRecentFiles(FRecentSkn); }
    void SaveRecentSknFiles(const std::vector<std::string> &L) { SaveRecentFiles(FRecentSkn, L); }
    std::vector<std::string> LoadRecentVtwFiles() const { return LoadRecentFiles(FRecentVtw); }
    void SaveRecentVtwFiles(const std::vector<std::string> &L) { SaveRecentFiles(FRecentVtw, L); }

    // Attribute "Value" of SectionTag/Section/Name (names without ASCII case), else Default.
    std::string ReadSectionSetting(const TXMLTag *SectionTag, std::string_view Section,
                                   std::string_view Name, std::string_view Default) const;
    void WriteSectionSetting(TXMLTag *SectionTag, std::string_view Section, std::string_view Name,
                             std::string_view Value);
    std::string ReadSknSetting(std::string_view Section, std::string_view Name,
                               std::string_view Default) const
    {
        return ReadSectionSetting(FSettingsSkn, Section, Name, Default);
    }
    void WriteSknSetting(std::string_view Section, std::string_view Name, std::string_view Value)
    {
        WriteSectionSetting(FSettingsSkn, Section, Name, Value);
    }
    std::string ReadVtwSetting(std::string_view Section, std::string_view Name,
                               std::string_view Default) const
    {
        return ReadSectionSetting(FSettingsVtw, Section, Name, Default);
    }
    void WriteVtwSetting(std::string_view Section, std::string_view Name, std::string_view Value)
    {
        WriteSectionSetting(FSettingsVtw, Section, Name, Value);
    }

    // A section this program wrote (through the calls above) is saved from memory; every other
    // section is taken from the file as it is on disk at save time.
    void MarkSectionOwned(const TXMLTag *SectionTag);

protected:
    void SectionsChanged() override;
    void MergeForeign(TXMLTag *DiskRoot) override;

private:
    TXMLTag *FRecentSkn = nullptr, *FRecentVtw = nullptr, *FSettingsSkn = nullptr,
            *FSettingsVtw = nullptr, *FSettingsMultiOpt = nullptr;
    std::vector<std::string> FOwned;
};

// The one settings object of the program; the defaults are registered on first use with the
// running program's folder.
TSKNPreferences &SknPrefs();

// Folder of the running program file, with a trailing "/".
std::string ProgramFolder();
// Folder of settings.xml and skn.ini: AppPath + "config/" when the program folder is writable,
// else $XDG_CONFIG_HOME/bvk/ (~/.config/bvk/); with a trailing "/".
std::string ConfigDirectory(const std::string &AppPath);
// ConfigDirectory(AppPath) + "settings.xml".
std::string SettingsFileName(const std::string &AppPath);

// Registers every setting with its default. AppPath ends with "/".
void RegisterSknDefaults(TCustomXMLPreferences &Prefs, const std::string &AppPath);

// Page margins in mm, in the order left, right, top, bottom.
struct TPrintMargins {
    int16_t Links = 0, Rechts = 0, Oben = 0, Unten = 0;
};
