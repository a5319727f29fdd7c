// The driver manager's 8-bit entry points: every text the link passes is
// Windows-1252 bytes. The toolkit's headers define UNICODE, which would
// turn SQLTables and its kind into their wide forms.
#pragma once

#pragma push_macro("UNICODE")
#undef UNICODE
#include <sql.h>
#include <sqlext.h>
#pragma pop_macro("UNICODE")
