// A value's length from the length indicator its driver wrote.
#pragma once

#include <cstdint>

#include "datasources/Odbc.h"

// -1 for a null value, else the characters `text` holds. Some drivers (the
// mdbtools one) write only the low 4 bytes of the 8-byte indicator; after a
// cut the indicator holds the whole value's length, not what the buffer kept.
int32_t LinkValueLength(SQLLEN indicator, const char* text);
