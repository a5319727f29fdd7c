// Facts about the computer the System Information lines show, read from the
// kernel and from /proc and /etc. Each reader takes the file it reads, so a
// missing or unreadable one can be shown to leave its line empty.
#pragma once

#include <string>

namespace zw {

// The value of one key of a "key=value" file such as /etc/os-release,
// quotes taken off; empty when the file or the key is missing.
std::string OsReleaseValue(const std::string& path, const std::string& key);
// The value after the first "key<blanks>:" line of a /proc text file such as
// /proc/cpuinfo or /proc/meminfo; empty when there is none.
std::string ProcFieldValue(const std::string& path, const std::string& key);

// "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))": the kernel's name and
// release with the distribution's PRETTY_NAME when the file gives one.
std::string SystemText(const std::string& osReleasePath = "/etc/os-release");
// The processor's "model name", else the machine name of the kernel.
std::string CpuText(const std::string& cpuInfoPath = "/proc/cpuinfo");
// "%d KB free" from MemAvailable; empty when the file does not give it.
std::string MemoryText(const std::string& memInfoPath = "/proc/meminfo");
// "LAN Support (User)" or "LAN Support (Administrator)" while an interface
// other than the loopback one is up; empty otherwise.
std::string NetworkText();
// The same from the facts themselves.
std::string NetworkText(bool lanUp, bool administrator);

}  // namespace zw

namespace zw {

// The X server's vendor string when a server answers on $DISPLAY; empty
// otherwise (the X library is loaded only when asked, so the program needs
// none to run).
std::string XServerVendorText();

}  // namespace zw
