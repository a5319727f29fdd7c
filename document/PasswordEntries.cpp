/*
 * Converts password slots between their stored form and plain text in memory, and matches a typed
 * text against them. Reading unscrambles each entry and then tidies it; writing tidies a copy and
 * then scrambles that, so the caller's entries stay plain. Both directions share the same two
 * tables, so changing either makes existing lists unreadable.
 */
#include "document/PasswordEntries.h"

#include <cstring>

#include "platform/File.h"
#include "platform/MasterPassword.h"
#include "platform/Text.h"

namespace {

constexpr size_t kEntryBytes = sizeof(PasswordEntry);
// Where byte i of an entry goes (byte 0 stays first, so a used entry still
// reads as used), and what it is XORed with there.
constexpr unsigned char kPlace[kEntryBytes] = {0, 7, 12, 3, 15, 9, 1, 14, 5, 11, 2, 8, 13, 6, 10, 4};
constexpr unsigned char kMask[kEntryBytes] = {0x00, 0x5A, 0xC3, 0x17, 0x8E, 0x61, 0xF4, 0x2B,
                                              0x9D, 0x46, 0xE8, 0x33, 0xB1, 0x7C, 0x0F, 0xA5};
// The first byte turns within 1..255 only.
constexpr int kFirstByteTurn = 0x6B;

// Cuts an entry to its text: at most 15 characters, zeros after the NUL.
void Tidy(PasswordEntry& entry) {
  entry.Text[kEntryBytes - 1] = 0;
  const size_t length = ::strnlen(entry.Text, kEntryBytes);
  std::memset(entry.Text + length, 0, kEntryBytes - length);
}

}  // namespace

void ScramblePasswordEntry(PasswordEntry& entry, int direction) {
  if (entry.Text[0] == 0) return;
  unsigned char in[kEntryBytes], out[kEntryBytes];
  std::memcpy(in, entry.Text, kEntryBytes);
  if (direction) {
    // Turns within a ring of 255 values, so 0 never comes out: 200 gives 1 + (199 + 107) % 255 =
    // 52, and undoing gives 1 + (51 + 148) % 255 = 200.
    out[0] = static_cast<unsigned char>(1 + (in[0] - 1 + kFirstByteTurn) % 255);
    // The mask goes by the plain position in both directions: byte 1 is XORed with 0x5A and lands
    // at 7. kPlace must hold each position once, or bytes of out stay unset.
    for (size_t i = 1; i < kEntryBytes; ++i) out[kPlace[i]] = in[i] ^ kMask[i];
  } else {
    out[0] = static_cast<unsigned char>(1 + (in[0] - 1 + 255 - kFirstByteTurn) % 255);
    for (size_t i = 1; i < kEntryBytes; ++i) out[i] = in[kPlace[i]] ^ kMask[i];
  }
  std::memcpy(entry.Text, out, kEntryBytes);
}

void ReadPasswordEntries(const zw::File& file, PasswordEntry entries[kPasswordSlots]) {
  unsigned char bytes[kPasswordListBytes] = {};
  const size_t read = file.ReadAt(0, bytes, sizeof bytes);
  for (int slot = 0; slot < kPasswordSlots; ++slot) {
    PasswordEntry& entry = entries[slot];
    entry = PasswordEntry{};
    const size_t at = static_cast<size_t>(slot) * kEntryBytes;
    // With 40 bytes read, slots 0 and 1 are filled and slot 2, which needs 48, stays free.
    if (at + kEntryBytes > read) continue;  // a partial entry stays free too
    std::memcpy(entry.Text, bytes + at, kEntryBytes);
    ScramblePasswordEntry(entry, 0);
    Tidy(entry);
  }
  std::memset(bytes, 0, sizeof bytes);
}

bool WritePasswordEntries(zw::File& file, const PasswordEntry entries[kPasswordSlots]) {
  PasswordEntry stored[kPasswordSlots];
  for (int slot = 0; slot < kPasswordSlots; ++slot) {
    stored[slot] = entries[slot];
    Tidy(stored[slot]);
    ScramblePasswordEntry(stored[slot], 1);
  }
  // Cuts off what a longer old file held past the entries.
  const bool written = file.WriteAt(0, stored, sizeof stored) && file.SetLength(kPasswordListBytes) && file.Sync();
  std::memset(stored, 0, sizeof stored);
  return written;
}

int PasswordSlotFor(const PasswordEntry entries[kPasswordSlots], const std::string& masterHash,
                    const wxString& typed) {
  if (typed.empty() || typed.length() > zw::kPasswordMaxLength || !zw::FitsCp1252(typed)) return -1;
  const std::string text = zw::ToCp1252(typed);
  if (text.empty() || text.size() > zw::kPasswordMaxLength || text.find('\0') != std::string::npos) return -1;
  // Tried before the slots, so the master password gives 0 even when a later slot holds the same
  // text.
  if (zw::MatchesMasterPassword(masterHash, text)) return 0;
  for (int slot = 0; slot < kPasswordSlots; ++slot) {
    const PasswordEntry& entry = entries[slot];
    if (entry.Text[0] != 0 && zw::FieldText(entry.Text, zw::kPasswordMaxLength) == text) return slot;
  }
  return -1;
}
