// The kinds of outside table the data link reads, and the two records it
// hands out: the column catalogue and the current row, as text.
#pragma once

#include <cstddef>
#include <cstdint>

enum DataSourceType : int32_t {
  SOURCE_NONE = 0,
  SOURCE_TEXT = 1,       // ODBC text driver, .txt and .csv
  SOURCE_EXCEL = 2,      // ODBC Excel driver, .xls
  SOURCE_ACCESS = 3,     // ODBC Access driver, .mdb
  SOURCE_DBASE = 4,      // CDBaseFile on the .dbf
  SOURCE_FOXPRO = 5,     // ODBC FoxPro driver, .dbc
  SOURCE_MAPINFO = 6,    // CDBaseFile on the .dat beside the .tab
  SOURCE_QUILLBASE = 7,  // the sibling product's database, .dbc
};

// Native readers report these column types; ODBC sources report SQL types.
inline constexpr int16_t kLinkTypeText = 1;
inline constexpr int16_t kLinkTypeNumeric = 2;

struct LinkColumn {
  char name[260];  // NUL-terminated
  int16_t type;
  int32_t width;   // bytes for dBase and MapInfo; 0 for ODBC
};
static_assert(sizeof(LinkColumn) == 268);
static_assert(offsetof(LinkColumn, type) == 260);
static_assert(offsetof(LinkColumn, width) == 264);

// Values arrive as text of at most 127 characters.
inline constexpr int kLinkValueMax = 127;

struct LinkValue {
  int32_t length;  // characters in text; -1 when the column has no value
  char text[128];
};
static_assert(sizeof(LinkValue) == 132);
static_assert(offsetof(LinkValue, text) == 4);
