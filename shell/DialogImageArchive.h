// The dialog picture archive "dlgimage.bin": entries one after another from
// offset 0, each a u32 end flag (0 = an entry follows), a NUL-terminated
// name in 32 bytes, a u32 data size and the picture file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zw {

inline constexpr size_t kDialogImageHeader = 40;
inline constexpr size_t kDialogImageNameBytes = 32;
inline constexpr const char* kDialogImageFile = "dlgimage.bin";

struct DialogImageSpan {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Finds the entry named `name` (letter case ignored) in the archive bytes.
// The search stops at the end flag, and at the first entry that does not fit
// the bytes: a short header, a name without its NUL, or a size past the end.
bool FindDialogImage(const uint8_t* archive, size_t length, const std::string& name,
                     DialogImageSpan* found);

// Appends one entry; false when the name does not fit 31 bytes.
bool AppendDialogImage(std::vector<uint8_t>& archive, const std::string& name,
                       const std::vector<uint8_t>& bytes);
// Appends the end flag.
void EndDialogImageArchive(std::vector<uint8_t>& archive);

}  // namespace zw
