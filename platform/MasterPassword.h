// The installation's master password, kept as a one-way hash (yescrypt,
// libcrypt) of the text with A-Z upper-cased, so it matches in any letter
// case and is never stored in the clear.
#pragma once

#include <string>
#include <string_view>

namespace zw {

// The setting in the program's section that holds the hash.
inline constexpr const char* kMasterPasswordSetting = "MasterPassword";
// The most characters a password takes.
inline constexpr size_t kPasswordMaxLength = 15;

// The hash to store for a master password (Windows-1252 bytes, 1 to 15);
// empty when the text is not one or no hash could be made.
std::string HashMasterPassword(std::string_view text);
// Whether a text is the master password a stored hash holds. An empty
// setting, or one that is not a yescrypt hash, matches nothing.
bool MatchesMasterPassword(const std::string& storedHash, std::string_view text);

}  // namespace zw
