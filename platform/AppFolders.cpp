/*
 * Keeps the two folder paths in globals, works each one out on first use and returns references to
 * them. A setter only replaces the stored path; the next UserFolder call compares it with the
 * folder it last created and makes the new one. No lock guards the globals.
 */
#include "platform/AppFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zw {
namespace {

std::string g_programFolder;
std::string g_userFolder;
std::string g_createdUserFolder;  // the user folder last made sure of

void MakeFolders(const std::string& path) {
  // Starts at 1 so that a leading '/' is not made on its own: "/a/b" makes "/a" here and "/a/b"
  // after the loop.
  for (size_t pos = 1; pos < path.size(); ++pos) {
    if (path[pos] == '/') ::mkdir(path.substr(0, pos).c_str(), 0755);
  }
  ::mkdir(path.c_str(), 0755);
}

std::string DefaultUserFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return WithSlash(base) + "Zonewright/";
}

}  // namespace

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

std::string ExecutableFolder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  // readlink writes no terminating NUL, so the length it returned bounds the string.
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

const std::string& ProgramFolder() {
  if (g_programFolder.empty()) g_programFolder = ExecutableFolder();
  return g_programFolder;
}

const std::string& UserFolder() {
  if (g_userFolder.empty()) g_userFolder = DefaultUserFolder();
  // Created once per folder; checked again only when the folder went missing.
  if (g_createdUserFolder != g_userFolder || ::access(g_userFolder.c_str(), F_OK) != 0) {
    MakeFolders(g_userFolder.substr(0, g_userFolder.size() - 1));
    g_createdUserFolder = g_userFolder;
  }
  return g_userFolder;
}

// An empty folder stays empty, so the next ProgramFolder call works out the default again.
void SetProgramFolder(const std::string& folder) { g_programFolder = WithSlash(folder); }
void SetUserFolder(const std::string& folder) { g_userFolder = WithSlash(folder); }

}  // namespace zw
