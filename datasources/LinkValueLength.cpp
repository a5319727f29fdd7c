/*
 * Reads the indicator's low 32 bits and caps them by the NUL-terminated text: 300 over 127 held
 * gives 127.
 */
#include "datasources/LinkValueLength.h"

#include <cstring>

int32_t LinkValueLength(SQLLEN indicator, const char* text) {
  const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(indicator)));
  if (low == SQL_NULL_DATA) return -1;
  const int32_t held = static_cast<int32_t>(std::strlen(text));
  return low < 0 || low > held ? held : low;
}
