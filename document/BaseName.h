// Every file of a document is named from its base name: the path up to the
// first '.' of its file name (the part after the last '/', '\\' or ':'), the
// folder included; a file name without a dot is its own base name.
#pragma once

#include <string>

namespace zw {

std::string BaseName(const std::string& path);
// The base name with its folder resolved (symbolic links, "." and ".."), so
// that two spellings of one folder compare equal; the base name itself when
// its folder cannot be resolved.
std::string CanonicalBaseName(const std::string& path);
// True when the path ends with ".zws", in any letter case.
bool IsLegacyDocumentPath(const std::string& path);

}  // namespace zw
