/*
 * Reads and writes a chain of named pictures held in one byte buffer. The search walks from entry
 * to entry by the stored sizes, checking each length against the bytes left before it reads on,
 * and returns a pointer into the caller's buffer, which must outlive the result. Writing appends
 * entries one by one, with the end flag last.
 */
#include "shell/DialogImageArchive.h"

#include <cstring>

namespace zw {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  // Lowest byte first whatever the machine's own order: 2C 01 00 00 reads as 300.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool SameNameIgnoringCase(const char* a, size_t aLen, const std::string& b) {
  if (aLen != b.size()) return false;
  for (size_t i = 0; i < aLen; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool FindDialogImage(const uint8_t* archive, size_t length, const std::string& name,
                     DialogImageSpan* found) {
  if (!archive) return false;
  size_t offset = 0;
  while (offset < length) {
    size_t left = length - offset;
    // The flag is tested before the full header, since the end flag is only 4 bytes long.
    if (left < 4 || ReadU32(archive + offset) != 0) return false;
    if (left < kDialogImageHeader) return false;
    const char* entryName = reinterpret_cast<const char*>(archive + offset + 4);
    const void* nul = std::memchr(entryName, 0, kDialogImageNameBytes);
    if (!nul) return false;
    size_t nameLen = static_cast<size_t>(static_cast<const char*>(nul) - entryName);
    uint64_t size = ReadU32(archive + offset + 36);
    // The header check above keeps this subtraction from wrapping below zero.
    if (size > left - kDialogImageHeader) return false;
    if (SameNameIgnoringCase(entryName, nameLen, name)) {
      if (found) {
        found->data = archive + offset + kDialogImageHeader;
        found->size = static_cast<size_t>(size);
      }
      return true;
    }
    // A 100-byte picture at offset 0 puts the next entry at 140.
    offset += kDialogImageHeader + static_cast<size_t>(size);
  }
  return false;
}

bool AppendDialogImage(std::vector<uint8_t>& archive, const std::string& name,
                       const std::vector<uint8_t>& bytes) {
  if (name.empty() || name.size() >= kDialogImageNameBytes || bytes.size() > 0xFFFFFFFFu)
    return false;
  PutU32(archive, 0);
  // Zero-filled, so a name of up to 31 bytes keeps its NUL.
  char field[kDialogImageNameBytes] = {};
  std::memcpy(field, name.data(), name.size());
  archive.insert(archive.end(), field, field + sizeof field);
  PutU32(archive, static_cast<uint32_t>(bytes.size()));
  archive.insert(archive.end(), bytes.begin(), bytes.end());
  return true;
}

void EndDialogImageArchive(std::vector<uint8_t>& archive) { PutU32(archive, 1); }

}  // namespace zw
