// zonewright-master-password: sets the master password that opens every
// locked document as the administrator. The password is read from standard
// input (one line, not echoed at a terminal); only its hash is stored, in the
// program's settings.
#include <termios.h>
#include <unistd.h>
#include <wx/config.h>
#include <wx/init.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/MasterPassword.h"
#include "platform/Settings.h"
#include "platform/Text.h"

namespace {

// One line of standard input without its line end; false at the end of input.
bool ReadSecretLine(std::string& line) {
  const bool terminal = ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << "Master password: " << std::flush;
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      // Only ECHO is cleared, so the terminal still edits the line and hands it over at Enter.
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
  }
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
  }
  // getline removes the '\n' alone; a file with CRLF line ends would otherwise make '\r' part of
  // the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // An empty line still counts as read, and main turns it down by its length; false means the
  // input ended before any character.
  return got || !line.empty();
}

// The writes go through a volatile pointer so that the compiler cannot drop them as dead stores.
// clear() comes last because the loop needs the size.
void Wipe(std::string& text) {
  volatile char* bytes = text.data();
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    std::cerr << "usage: " << argv[0] << " < file-holding-the-password\n"
              << "Reads the master password (1 to 15 characters) from standard input and stores its hash\n"
              << "in " << zw::SettingsFilePath() << ".\n";
    return 2;
  }
  wxInitializer wx;
  if (!wx.IsOk()) {
    std::cerr << "wxWidgets' base library did not start.\n";
    return 2;
  }
  std::string line;
  if (!ReadSecretLine(line)) {
    std::cerr << "No password was given; nothing was changed.\n";
    return 1;
  }
  // FromUTF8 gives an empty string for malformed UTF-8, which the typed.empty() test below then
  // refuses.
  const wxString typed = wxString::FromUTF8(line.data(), line.size());
  Wipe(line);
  // Windows-1252 takes one byte per character, so the limit below counts characters: "é" is two
  // bytes in the UTF-8 input but one here.
  std::string text = zw::FitsCp1252(typed) ? zw::ToCp1252(typed) : std::string();
  if (typed.empty() || text.empty() || text.size() > zw::kPasswordMaxLength) {
    Wipe(text);
    std::cerr << "The master password must be 1 to " << zw::kPasswordMaxLength
              << " characters of the Windows-1252 set; nothing was changed.\n";
    return 1;
  }
  const std::string hash = zw::HashMasterPassword(text);
  Wipe(text);
  if (hash.empty()) {
    std::cerr << "The password could not be hashed; nothing was changed.\n";
    return 2;
  }
  zw::WriteProfileString(zw::kSettingsSection, zw::kMasterPasswordSetting, hash);
  // The value is also read back and compared with the hash, so success is reported only if the
  // flush succeeds and the setting holds what was written.
  if (!zw::SettingsStore().Flush() || zw::GetProfileString(zw::kSettingsSection, zw::kMasterPasswordSetting) != hash) {
    std::cerr << "The settings file " << zw::SettingsFilePath() << " could not be written.\n";
    return 2;
  }
  std::cout << "The master password is set in " << zw::SettingsFilePath() << ".\n";
  return 0;
}
