#include "platform/MasterPassword.h"

#include <crypt.h>

#include <memory>

namespace zw {
namespace {

constexpr std::string_view kYescryptPrefix = "$y$";

bool IsPasswordText(std::string_view text) {
  return !text.empty() && text.size() <= kPasswordMaxLength && text.find('\0') == std::string_view::npos;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// The hash of a text under a setting (salt, or a whole stored hash); empty
// when libcrypt refuses either.
std::string CryptWith(std::string_view text, const char* setting) {
  auto data = std::make_unique<crypt_data>();
  const std::string phrase = UpperAscii(text);
  const char* hashed = ::crypt_r(phrase.c_str(), setting, data.get());
  std::string result = hashed && hashed[0] != '*' ? std::string(hashed) : std::string();
  // The upper-cased text is a copy of the secret: leave none behind.
  volatile char* wipe = reinterpret_cast<volatile char*>(data.get());
  for (size_t i = 0; i < sizeof(crypt_data); ++i) wipe[i] = 0;
  return result;
}

}  // namespace

std::string HashMasterPassword(std::string_view text) {
  if (!IsPasswordText(text)) return std::string();
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!::crypt_gensalt_rn(kYescryptPrefix.data(), 0, nullptr, 0, salt, sizeof salt)) return std::string();
  return CryptWith(text, salt);
}

bool MatchesMasterPassword(const std::string& storedHash, std::string_view text) {
  if (!IsPasswordText(text) || storedHash.compare(0, kYescryptPrefix.size(), kYescryptPrefix) != 0) return false;
  const std::string hashed = CryptWith(text, storedHash.c_str());
  if (hashed.empty() || hashed.size() != storedHash.size()) return false;
  // Compared in constant time: how far two hashes agree tells nothing.
  unsigned char differ = 0;
  for (size_t i = 0; i < hashed.size(); ++i)
    differ |= static_cast<unsigned char>(hashed[i] ^ storedHash[i]);
  return differ == 0;
}

}  // namespace zw
