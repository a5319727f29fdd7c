/*
 * Cuts a document path to its base name by text alone, and asks the file system only to resolve
 * the folder when two spellings must compare equal.
 */
#include "document/BaseName.h"

#include <limits.h>
#include <stdlib.h>
#include <strings.h>

namespace zw {

std::string BaseName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\:");
  const size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  // Starting after the folder keeps its dots out of the search: "/a.b/map.x.y" gives "/a.b/map".
  const size_t dot = path.find('.', nameStart);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string CanonicalBaseName(const std::string& path) {
  const std::string base = BaseName(path);
  const size_t slash = base.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : base.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
  char resolved[PATH_MAX];
  // Only the folder is resolved, so the named file need not exist.
  if (!::realpath(folder.c_str(), resolved)) return base;
  std::string result = resolved;
  if (result.empty() || result.back() != '/') result += '/';
  return result + name;
}

bool IsLegacyDocumentPath(const std::string& path) {
  return path.size() >= 4 && ::strcasecmp(path.c_str() + path.size() - 4, ".zws") == 0;
}

}  // namespace zw
