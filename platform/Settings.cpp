/*
 * Keeps one wxFileConfig behind the profile functions, which join section and key into an absolute
 * path and convert text between Windows-1252 and wxString on the way. SettingsStore creates the
 * folder and the object on first use, so a path given to UseSettingsFile takes effect at the next
 * access. Writes and deletions are flushed at once.
 */
#include "platform/Settings.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <cstdlib>
#include <memory>

#include "platform/Text.h"

namespace zw {
namespace {

std::string g_overridePath;
std::unique_ptr<wxFileConfig> g_config;

std::string DefaultPath() {
  const char* cfg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // An empty variable counts as unset, as the XDG rules ask.
  if (cfg && *cfg) {
    base = cfg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.config";
  }
  return base + "/" + kSettingsVendor + "/" + kSettingsApp + ".conf";
}

wxString KeyPath(const std::string& section, const std::string& key) {
  // The leading "/" makes the path absolute, so a current group that a user of SettingsStore has
  // set does not matter.
  return "/" + FromCp1252(section) + "/" + FromCp1252(key);
}

}  // namespace

std::string SettingsFilePath() { return g_overridePath.empty() ? DefaultPath() : g_overridePath; }

wxConfigBase& SettingsStore() {
  if (!g_config) {
    std::string path = SettingsFilePath();
    std::string folder = path.substr(0, path.rfind('/'));
    wxFileName::Mkdir(FromCp1252(folder), 0755, wxPATH_MKDIR_FULL);
    g_config = std::make_unique<wxFileConfig>(kSettingsApp, kSettingsVendor, FromCp1252(path),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // Values are paths and names as typed: "$HOME" or "%x%" in one stays as it is.
    g_config->SetExpandEnvVars(false);
  }
  return *g_config;
}

int GetProfileInt(const std::string& section, const std::string& key, int def) {
  long value = def;
  SettingsStore().Read(KeyPath(section, key), &value, def);
  // Read stores def in value when the key is missing.
  return static_cast<int>(value);
}

void WriteProfileInt(const std::string& section, const std::string& key, int value) {
  SettingsStore().Write(KeyPath(section, key), static_cast<long>(value));
  SettingsStore().Flush();
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& def) {
  wxString value;
  // An entry that exists but is empty returns the empty text, not def.
  if (!SettingsStore().Read(KeyPath(section, key), &value)) return def;
  return ToCp1252(value);
}

void WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value) {
  SettingsStore().Write(KeyPath(section, key), FromCp1252(value));
  SettingsStore().Flush();
}

void DeleteProfileValue(const std::string& section, const std::string& key) {
  SettingsStore().DeleteEntry(KeyPath(section, key));
  SettingsStore().Flush();
}

void FlushSettings() {
  // With no store open nothing can be pending, and calling SettingsStore here would create one.
  if (g_config) g_config->Flush();
}

void UseSettingsFile(const std::string& path) {
  // Pending changes go to the old file before the object is dropped. References obtained from
  // SettingsStore earlier dangle after the reset.
  if (g_config) g_config->Flush();
  g_config.reset();
  g_overridePath = path;
}

}  // namespace zw
