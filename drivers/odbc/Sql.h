// The few statements the program sends, parsed.
#pragma once

#include <string>
#include <vector>

#include "Store.h"

namespace zwodbc {

struct Statement {
  enum class Type { Select, Create, Insert } type = Type::Select;
  std::string table;
  bool allColumns = false;             // SELECT *
  std::vector<std::string> columns;    // SELECT list, or INSERT's column list
  std::vector<ColumnDef> defs;         // CREATE TABLE
  std::vector<Cell> values;            // INSERT
};

// False with a message (SQLSTATE 42000) when the text is not one of them.
bool parseStatement(const std::string& text, Statement& out, std::string& message);

}  // namespace zwodbc
