// The password slots of a locked document: the list file's entries, their
// transform, and which slot a typed password opens. The transform only keeps
// the passwords from being read at a glance: it has no key and is not
// encryption.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

#include "document/Records.h"

namespace zw {
class File;
}

inline constexpr int kPasswordSlots = 256;
inline constexpr size_t kPasswordListBytes = kPasswordSlots * sizeof(PasswordEntry);

// The list file's transform of one entry, in place: direction 1 applies it
// (writing), 0 undoes it (reading). A free entry (first byte 0) is left as it
// is, and a used one keeps a first byte other than 0 either way.
void ScramblePasswordEntry(PasswordEntry& entry, int direction);

// Reads the 256 entries from the start of a list file. Slots the file does
// not hold whole stay free, bytes past 4,096 are not read, and an entry
// without a NUL is its first 15 characters.
void ReadPasswordEntries(const zw::File& file, PasswordEntry entries[kPasswordSlots]);
// Writes the 256 entries as the whole file, bytes after each NUL as zeros;
// false when the file did not take them.
bool WritePasswordEntries(zw::File& file, const PasswordEntry entries[kPasswordSlots]);

// The slot a typed text opens: 0 for the master password (any letter case)
// the stored hash holds, else the lowest used slot holding exactly the text,
// -1 when none does. Empty texts, texts longer than 15 characters and texts
// with characters Windows-1252 has no byte for open nothing.
int PasswordSlotFor(const PasswordEntry entries[kPasswordSlots], const std::string& masterHash,
                    const wxString& typed);
