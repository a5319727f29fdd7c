// wx allows window and menu ids below 32767 only; the program's command ids
// of 32,768 and up are moved down by a fixed offset for wx. Bind and send
// commands with WxId(command).
#pragma once

namespace zw {

inline constexpr int kCommandIdOffset = 30000;
constexpr int WxId(int command) { return command > 32766 ? command - kCommandIdOffset : command; }
constexpr int CommandFromWxId(int id) {
  return id >= 32767 - kCommandIdOffset && id < 11000 ? id + kCommandIdOffset
         : id >= 27000 && id < 32767 ? id + kCommandIdOffset : id;
}

}  // namespace zw
