// The program's settings: wxFileConfig under vendor "Halvorn", app
// "Zonewright", in the XDG configuration folder. Values sit in sections the
// way the profile functions of the original platform kept them; the
// program's own section is kSettingsSection.
#pragma once

#include <string>

class wxConfigBase;

namespace zw {

inline constexpr const char* kSettingsVendor = "Halvorn";
inline constexpr const char* kSettingsApp = "Zonewright";
inline constexpr const char* kSettingsSection = "Corvane Edition";

int GetProfileInt(const std::string& section, const std::string& key, int def);
void WriteProfileInt(const std::string& section, const std::string& key, int value);
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def = "");
void WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value);
void DeleteProfileValue(const std::string& section, const std::string& key);
void FlushSettings();

// The program's own section, the one nearly every caller uses.
inline int GetSetting(const std::string& key, int def) {
  return GetProfileInt(kSettingsSection, key, def);
}
inline void WriteSetting(const std::string& key, int value) {
  WriteProfileInt(kSettingsSection, key, value);
}

// The config object behind the functions (for the recent-file list).
wxConfigBase& SettingsStore();

// Points the settings at a file of their own (tests); an empty path goes back
// to the user's configuration file.
void UseSettingsFile(const std::string& path);
std::string SettingsFilePath();

}  // namespace zw
