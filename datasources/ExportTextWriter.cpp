// The two text formats: comma-delimited (every value in double quotes) and
// fixed-length columns; both end every line with CR LF.
#include <algorithm>
#include <cstring>

#include "datasources/DoubleQuoted.h"
#include "datasources/ExportOptionsDlg.h"
#include "datasources/ExportTarget.h"
#include "document/ZonewrightDoc.h"

namespace {

// Left-justified and blank-padded to the width; a longer value stays whole.
void AppendPadded(std::string& line, const std::string& value, size_t width) {
  line += value;
  if (value.size() < width) line.append(width - value.size(), ' ');
}

}  // namespace

bool CExportOptionsDlg::WriteTextExport(int format) {
  CExportTarget target(OutputPath);
  if (!target.Begin()) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  const int columns = ColumnCount();
  // The level columns are one wider than the longest item name.
  size_t levelWidth = 0;
  for (int i = 1; doc_.Items && i <= doc_.ItemCount; ++i)
    levelWidth = std::max(levelWidth, strnlen(doc_.Items[i].Name, sizeof doc_.Items[i].Name));
  ++levelWidth;
  std::string line;
  auto writeLine = [&](const std::string* values) {
    line.clear();
    for (int c = 0; c < columns; ++c) {
      if (format == kCommaDelimited) {
        if (c > 0) line += ',';
        // A double quote inside is doubled, or the line breaks apart for
        // every reader.
        AppendDoubleQuoted(line, values[c]);
      } else {
        AppendPadded(line, values[c], c == 0 ? 13 : c == 1 ? 21 : levelWidth);
      }
    }
    line += "\r\n";
    target.Put(line);
  };
  if (IncludeHeader) writeLine(ColumnNames(format).data());
  ForEachRecord(true, [&](const ExportRecord& record) {
    writeLine(record.values);
    return true;
  });
  if (!target.Commit()) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  return true;
}
