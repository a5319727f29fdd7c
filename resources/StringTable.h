// Texts loaded by id, as the program's resources hold them. Loaded texts are
// Windows-1252 bytes, the encoding of every stored text.
#pragma once

#include <string>
#include <vector>

namespace zw {

// The text of string id; empty when the table has none.
std::string LoadString(unsigned id);
bool HasString(unsigned id);
// Every id in the table, ascending (tests check the table itself).
std::vector<unsigned> StringIds();

}  // namespace zw
