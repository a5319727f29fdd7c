// The program folder (read-only data installed beside the program) and the
// user folder (everything the program writes on its own account: untitled
// journals, the containment cache, scratch files). Both end with '/'.
#pragma once

#include <string>

namespace zw {

const std::string& ProgramFolder();
// The writable user folder; created when missing.
const std::string& UserFolder();

void SetProgramFolder(const std::string& folder);
void SetUserFolder(const std::string& folder);

// Folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
// Adds a trailing '/' when missing.
std::string WithSlash(const std::string& folder);

}  // namespace zw
