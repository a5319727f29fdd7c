// Every command the menus, the toolbar and the keys send: a row per command
// with its place, text, keys and update rule. The menu bar, the toolbar and
// the key table are built from these rows, and a handler is attached to a
// row with zw::BindCommand (mapview/CommandBinding.h). A row without a
// handler shows disabled.
#pragma once

#include <cstdint>
#include <span>

namespace zw {

enum class CommandMenu : uint8_t { None, File, Edit, View, Layers, Hierarchy, Alignment, Help };

// When a command may run, before its handler narrows it further.
enum class CommandRule : uint8_t {
  Always,
  AfterStartup,  // once start-up has finished
  MapLoaded,     // while the document holds units
};

enum CommandFlag : uint8_t {
  CMD_SEPARATOR_BEFORE = 1,  // a line above the entry
  CMD_CHECK = 2,             // the entry and its button show a tick
  CMD_PRODUCT_TEXT = 4,      // the text is string `textId` with the product name in it
  CMD_ADDED_BY_HANDLER = 8,  // no entry of its own: its handler inserts the entries (recent files)
};

struct CommandRow {
  int id;
  CommandMenu menu;      // None: a toolbar button or a key only
  const char* text;      // the entry, '&' before its mnemonic; null for CMD_PRODUCT_TEXT
  unsigned textId;       // the string of a CMD_PRODUCT_TEXT entry
  const char* keys;      // the key the entry shows ("Ctrl+Z"), or null
  const char* moreKeys;  // further keys, '|' between them, that the entry does not show
  CommandRule rule;
  uint8_t flags;
  const char* handler;  // the member that carries the command out
};

std::span<const CommandRow> CommandTable();
// The row of a command, or null for an id no menu, button or key sends.
const CommandRow* FindCommand(int id);
// The toolbar, left to right; 0 stands for a separator.
std::span<const int> ToolBarCommands();
// "&File", "&Edit", ...
const char* MenuTitle(CommandMenu menu);
inline constexpr CommandMenu kMenus[] = {CommandMenu::File,      CommandMenu::Edit,      CommandMenu::View,
                                         CommandMenu::Layers,    CommandMenu::Hierarchy, CommandMenu::Alignment,
                                         CommandMenu::Help};

}  // namespace zw
