/*
 * Turns the text of one SELECT, CREATE TABLE or INSERT into a Statement by recursive descent,
 * without a separate token list. parseStatement picks the statement by its first keyword and hands
 * one Parser to the matching function, which reads the rest from left to right. The Parser's
 * position p is the state they share: optional parts rely on keyword and punct leaving the next
 * word or sign unread when it does not match. Each function ends with atEnd, so a clause it does
 * not know makes the whole statement fail, and p then gives the place for the message.
 */
#include "Sql.h"

#include <cctype>
#include <cstdlib>

namespace zwodbc {
namespace {

// Keeps a reference to the text, which must therefore outlive the Parser.
class Parser {
 public:
  explicit Parser(const std::string& t) : s(t) {}

  void skipSpace() {
    while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
  }
  // Final semicolons are skipped too, so text after them still counts as unread.
  bool atEnd() {
    skipSpace();
    while (p < s.size() && s[p] == ';') {
      ++p;
      skipSpace();
    }
    return p >= s.size();
  }
  // A keyword, case-insensitive, not followed by a word character.
  bool keyword(const char* k) {
    skipSpace();
    // k has to be in capitals, since only the text's side is converted. p moves on success alone,
    // apart from skipped spaces, so a caller can try one keyword after another.
    size_t n = std::char_traits<char>::length(k);
    if (p + n > s.size()) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::toupper(static_cast<unsigned char>(s[p + i])) != k[i]) return false;
    if (p + n < s.size() && isWordChar(s[p + n])) return false;
    p += n;
    return true;
  }
  bool punct(char c) {
    skipSpace();
    if (p < s.size() && s[p] == c) {
      ++p;
      return true;
    }
    return false;
  }
  static bool isWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // With $, # and . as word characters, Sheet1$, data#csv and data.csv can be written as names
    // without quotes.
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || c == '.' || u >= 0x80;
  }
  // "name" with "" inside, [name] with ]] inside, `name`, or a bare word.
  bool identifier(std::string& out) {
    skipSpace();
    out.clear();
    if (p >= s.size()) return false;
    char open = s[p];
    char close = open == '[' ? ']' : open;
    if (open == '"' || open == '[' || open == '`') {
      ++p;
      for (;;) {
        if (p >= s.size()) return false;
        if (s[p] == close) {
          // A doubled closing mark stands for one, so [a]]b] gives a]b. If the text ends before
          // the closing mark, the name is refused.
          if (p + 1 < s.size() && s[p + 1] == close) {
            out += close;
            p += 2;
            continue;
          }
          ++p;
          return true;
        }
        out += s[p++];
      }
    }
    while (p < s.size() && isWordChar(s[p])) out += s[p++];
    return !out.empty();
  }
  bool integer(int& out) {
    skipSpace();
    size_t start = p;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
    // At most six digits are taken, so atoi cannot overflow an int.
    if (p == start || p - start > 6) return false;
    out = std::atoi(s.substr(start, p - start).c_str());
    return true;
  }
  // '...' with '' inside, a number, or NULL.
  bool literal(Cell& out) {
    skipSpace();
    if (p >= s.size()) return false;
    if (s[p] == '\'') {
      ++p;
      out.text.clear();
      out.null = false;
      out.number = false;
      for (;;) {
        if (p >= s.size()) return false;
        if (s[p] == '\'') {
          if (p + 1 < s.size() && s[p + 1] == '\'') {
            out.text += '\'';
            p += 2;
            continue;
          }
          ++p;
          return true;
        }
        out.text += s[p++];
      }
    }
    if (keyword("NULL")) {
      out = Cell{};
      return true;
    }
    size_t start = p;
    if (s[p] == '-' || s[p] == '+') ++p;
    // A sign is taken only right after an e, as in 1e-5. Looking back at s[p - 1] stays inside the
    // text, because a leading sign was already stepped over. The scan is loose and lets 1.2.3
    // through; the sources parse the text themselves.
    while (p < s.size() && (std::isdigit(static_cast<unsigned char>(s[p])) || s[p] == '.' || s[p] == 'e' ||
                            s[p] == 'E' || ((s[p] == '-' || s[p] == '+') && (s[p - 1] == 'e' || s[p - 1] == 'E'))))
      ++p;
    if (p == start) return false;
    out.text = s.substr(start, p - start);
    out.null = false;
    out.number = true;
    return true;
  }

  const std::string& s;
  size_t p = 0;
};

bool parseSelect(Parser& ps, Statement& out) {
  out.type = Statement::Type::Select;
  if (ps.punct('*')) {
    out.allColumns = true;
  } else {
    do {
      std::string name;
      if (!ps.identifier(name)) return false;
      out.columns.push_back(name);
    } while (ps.punct(','));
  }
  if (!ps.keyword("FROM")) return false;
  if (!ps.identifier(out.table)) return false;
  return ps.atEnd();
}

bool parseCreate(Parser& ps, Statement& out) {
  out.type = Statement::Type::Create;
  if (!ps.keyword("TABLE")) return false;
  if (!ps.identifier(out.table)) return false;
  // The word FREE may stand before or after the field list; it leaves no trace in the Statement.
  ps.keyword("FREE");
  if (!ps.punct('(')) return false;
  do {
    ColumnDef def;
    if (!ps.identifier(def.name)) return false;
    std::string type;
    if (!ps.identifier(type)) return false;
    def.type = lower(type);
    // numeric(10,2) sets length 10 and decimals 2. Without brackets both keep their defaults, and
    // DbfSource::create reads a negative one as not given.
    if (ps.punct('(')) {
      if (!ps.integer(def.length)) return false;
      if (ps.punct(',') && !ps.integer(def.decimals)) return false;
      if (!ps.punct(')')) return false;
    }
    // NULL / NOT NULL are accepted and ignored.
    if (ps.keyword("NOT")) {
      if (!ps.keyword("NULL")) return false;
    } else {
      ps.keyword("NULL");
    }
    out.defs.push_back(def);
  } while (ps.punct(','));
  if (!ps.punct(')')) return false;
  ps.keyword("FREE");
  return ps.atEnd();
}

bool parseInsert(Parser& ps, Statement& out) {
  out.type = Statement::Type::Insert;
  if (!ps.keyword("INTO")) return false;
  if (!ps.identifier(out.table)) return false;
  if (ps.punct('(')) {
    do {
      std::string name;
      if (!ps.identifier(name)) return false;
      out.columns.push_back(name);
    } while (ps.punct(','));
    if (!ps.punct(')')) return false;
  }
  if (!ps.keyword("VALUES")) return false;
  if (!ps.punct('(')) return false;
  do {
    Cell c;
    if (!ps.literal(c)) return false;
    out.values.push_back(c);
  } while (ps.punct(','));
  if (!ps.punct(')')) return false;
  return ps.atEnd();
}

}  // namespace

bool parseStatement(const std::string& text, Statement& out, std::string& message) {
  out = Statement{};
  Parser ps(text);
  bool ok = false;
  if (ps.keyword("SELECT"))
    ok = parseSelect(ps, out);
  else if (ps.keyword("CREATE"))
    ok = parseCreate(ps, out);
  else if (ps.keyword("INSERT"))
    ok = parseInsert(ps, out);
  if (!ok) {
    // The position counts from 1. In SELECT * FROM t WHERE, parsing stops at the W, index 16, and
    // the message says 17.
    size_t at = ps.p < text.size() ? ps.p : text.size();
    message = "Syntax error or unsupported statement near character " + std::to_string(at + 1);
  }
  return ok;
}

}  // namespace zwodbc
