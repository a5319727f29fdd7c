// The dBase III export, written byte by byte: a header with today's date,
// one text field per column (the code 12 bytes, the others 20), the
// records, the end mark, and the record count set once they are written.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "datasources/ExportOptionsDlg.h"
#include "datasources/ExportTarget.h"
#include "platform/Clock.h"
#include "platform/DBaseFormat.h"

namespace {

constexpr uint8_t kCodeLength = 12;
constexpr uint8_t kTextLength = 20;

}  // namespace

bool CExportOptionsDlg::WriteDBaseExport() {
  CExportTarget target(OutputPath);
  if (!target.Begin()) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  const int fields = ColumnCount();
  const std::vector<std::string> names = ColumnNames(kDBase);

  DBaseHeader header{};
  header.Version = kDBaseVersionIII;
  const time_t now = static_cast<time_t>(zw::Now32());
  struct tm today {};
  localtime_r(&now, &today);
  // The format counts the year from 1900 (126 for 2026).
  header.Updated[0] = static_cast<uint8_t>(today.tm_year);
  header.Updated[1] = static_cast<uint8_t>(today.tm_mon + 1);
  header.Updated[2] = static_cast<uint8_t>(today.tm_mday);
  header.RecordCount = 0;
  header.HeaderLength = static_cast<uint16_t>(32 * fields + 33);
  header.RecordLength = static_cast<uint16_t>(1 + kCodeLength + kTextLength * (fields - 1));
  target.Put(std::string_view(reinterpret_cast<const char*>(&header), sizeof header));
  for (int f = 0; f < fields; ++f) {
    DBaseField field{};
    const std::string& name = names[static_cast<size_t>(f)];
    std::memcpy(field.Name, name.data(), std::min<size_t>(name.size(), 10));
    field.Type = 'C';
    field.Length = f == 0 ? kCodeLength : kTextLength;
    target.Put(std::string_view(reinterpret_cast<const char*>(&field), sizeof field));
  }
  target.Put(std::string_view(reinterpret_cast<const char*>(&kDBaseFieldsEnd), 1));

  uint32_t written = 0;
  std::string record;
  ForEachRecord(false, [&](const ExportRecord& values) {
    record.assign(1, ' ');  // not deleted
    for (int f = 0; f < fields; ++f) {
      const size_t length = f == 0 ? kCodeLength : kTextLength;
      const std::string& value = values.values[f];
      record.append(value, 0, std::min(value.size(), length));
      if (value.size() < length) record.append(length - value.size(), ' ');
    }
    target.Put(record);
    ++written;
    return true;
  });
  target.Put(std::string_view(reinterpret_cast<const char*>(&kDBaseFileEnd), 1));
  if (!target.Patch(offsetof(DBaseHeader, RecordCount), &written, sizeof written) || !target.Commit()) {
    ShowWriteFailure(OutputPath);
    return false;
  }
  return true;
}
