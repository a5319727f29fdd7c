// The link's life after opening: fetching, counting, rewinding, closing.
#include "datasources/DataLink.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "datasources/LinkValueLength.h"
#include "datasources/Odbc.h"
#include "document/ProgramContext.h"
#include "document/VirtualArrays.h"
#include "platform/StatusServices.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// A native value as the link hands it out: cut to what a LinkValue holds.
void SetValue(LinkValue& value, std::string_view text) {
  // The cut comes before the copy, so the text and its terminator together take at most
  // kLinkValueMax + 1 bytes. The stored length is that of the cut text, not of the source.
  text = text.substr(0, kLinkValueMax);
  std::memcpy(value.text, text.data(), text.size());
  value.text[text.size()] = '\0';
  value.length = static_cast<int32_t>(text.size());
}

// A dBase value pads its field: white space removed at both ends.
void SetTrimmedValue(LinkValue& value, std::string_view text) { SetValue(value, zw::TrimBlanks(text)); }

// Frees the old array first, so its contents are lost and the caller must store the result over
// the old pointer. A count of zero or less gives null, as a failed allocation does.
template <typename T>
T* ReplaceArray(T* old, int count) {
  VirtualArrayFree(old);
  if (count <= 0) return nullptr;
  return static_cast<T*>(VirtualArrayAlloc(nullptr, sizeof(T) * static_cast<size_t>(count), VirtualArrayType::Commit));
}

}  // namespace

// Close comes first because an open statement still has the buffers in Values bound to it. Close
// itself leaves both arrays alone.
CDataLink::~CDataLink() {
  Close();
  VirtualArrayFree(Values);
  VirtualArrayFree(Columns);
}

// ColumnCount drops to 0 when there is no array, so loops over it never touch a null Columns. The
// openers detect a failed allocation by comparing ColumnCount with the count they asked for.
void CDataLink::ReplaceColumns(int count) {
  Columns = ReplaceArray(Columns, count);
  ColumnCount = Columns ? count : 0;
}

// Sized by ColumnCount, so ReplaceColumns must have run before. The old buffers are gone
// afterwards: an ODBC statement has to bind its columns anew before the next fetch.
void CDataLink::ReplaceValues() {
  Values = ReplaceArray(Values, ColumnCount);
  indicators_.assign(Values ? static_cast<size_t>(ColumnCount) : 0, 0);
}

// May run more than once for the same link, since CheckReturn, Open and the destructor all call
// it. Each pointer is therefore cleared once its object is released.
void CDataLink::Close() {
  if (DBaseReader) {
    DBaseReader->Close();
    DBaseReader.reset();
  }
  if (QuillbaseReader) {
    QuillbaseReader->Close();  // the companion closes with the reader
    QuillbaseReader.reset();
  }
  if (Statement) {
    SQLFreeStmt(Statement, SQL_RESET_PARAMS);
    SQLFreeStmt(Statement, SQL_CLOSE);
    SQLFreeHandle(SQL_HANDLE_STMT, Statement);
    Statement = nullptr;
  }
  // The statement belongs to the connection and is freed before it. ODBC also refuses to free a
  // connection handle that is still connected.
  if (Connection) {
    SQLDisconnect(Connection);
    SQLFreeHandle(SQL_HANDLE_DBC, Connection);
    Connection = nullptr;
  }
}

void CDataLink::FetchNative() {
  CDBaseFile& reader = *DBaseReader;
  const bool read = reader.GetRecordNumber() == 0 ? reader.ReadFirstRecord() : reader.ReadNextRecord();
  if (!read) {
    LastReturn = SQL_NO_DATA;
    return;
  }
  // The reader has a single FieldText buffer that each GetField overwrites, so every field is
  // copied out before the next is asked for.
  for (int i = 0; i < ColumnCount; ++i) {
    reader.GetField(i);
    SetTrimmedValue(Values[i], reader.FieldText);
  }
  LastReturn = SQL_SUCCESS;
}

void CDataLink::FetchQuillbase() {
  CQuillbase& reader = *QuillbaseReader;
  const bool read = reader.RecordsRead == 0 ? reader.MoveFirst() : reader.MoveNext();
  if (!read) {
    LastReturn = SQL_NO_DATA;
    return;
  }
  for (int i = 0; i < ColumnCount; ++i) SetValue(Values[i], reader.GetFieldValue(i));
  LastReturn = SQL_SUCCESS;
}

int16_t CDataLink::FetchNext() {
  // Wiping the row first keeps the previous row's values from showing when the fetch finds
  // nothing.
  for (int i = 0; i < ColumnCount && Values; ++i) {
    Values[i].length = -1;
    Values[i].text[0] = '\0';
  }
  std::fill(indicators_.begin(), indicators_.end(), 0);
  LastReturn = SQL_NO_DATA;
  if (DBaseReader && Values) {
    FetchNative();
  } else if (QuillbaseReader && Values) {
    FetchQuillbase();
  } else if (Statement && Values) {
    // The driver writes straight into Values and indicators_ through the bindings made in
    // ExecuteSelect, so only the lengths remain to be worked out.
    const SQLRETURN result = SQLFetch(Statement);
    readSinceSelect_ = true;
    if (SQL_SUCCEEDED(result)) {
      for (int i = 0; i < ColumnCount; ++i)
        Values[i].length = LinkValueLength(indicators_[static_cast<size_t>(i)], Values[i].text);
      LastReturn = static_cast<int16_t>(result);
    } else if (result != SQL_NO_DATA) {
      // ShowDiagnostics overwrites LastReturn, so the end-of-data code is set after it. To the
      // caller a failed fetch then ends the rows like a normal end.
      ShowDiagnostics(SQL_HANDLE_STMT);
      Program().ShowError(10013);
      LastReturn = SQL_NO_DATA;
    }
  }
  return LastReturn;
}

void CDataLink::Rewind() {
  if (DBaseReader) {
    DBaseReader->ReadHeader();
  } else if (QuillbaseReader) {
    QuillbaseReader->RecordsRead = 0;
  } else if (Statement) {
    // ODBC does not execute a statement whose cursor is open, so the cursor is closed before the
    // SELECT runs again. ExecuteSelect also reallocates Values: no pointer into it may be kept
    // across a rewind.
    SQLFreeStmt(Statement, SQL_RESET_PARAMS);
    SQLFreeStmt(Statement, SQL_CLOSE);
    ExecuteSelect();
  }
}

int CDataLink::CountRecords() {
  if (RecordCount > 0) {
    // Counted before: only the rewinding is left to do.
    if (readSinceSelect_ || (DBaseReader && DBaseReader->GetRecordNumber() != 0)) Rewind();
    return RecordCount;
  }
  int count = 0;
  if (DBaseReader) {
    // The count is the header's own figure, with no record read. It is unsigned, so 3,000,000,000
    // is held at 2,147,483,647 instead of turning negative.
    count = static_cast<int>(std::min<uint32_t>(DBaseReader->Header.RecordCount, INT_MAX));
  } else if (QuillbaseReader) {
    count = QuillbaseReader->RecordCount;
  } else if (Statement) {
    // Counting from the first record, whatever was read before.
    if (readSinceSelect_) Rewind();
    const std::string format = zw::LoadString(291);
    char text[128];
    for (;;) {
      // The status text is renewed at 0, 25, 50 and so on, not for every row.
      if (count % 25 == 0) {
        std::snprintf(text, sizeof text, format.c_str(), count);
        SetStatusText(std::string(text));
      }
      if (!SQL_SUCCEEDED(SQLFetch(Statement))) break;
      ++count;
    }
    SetStatusText(std::string());
  }
  // Counting has used up the cursor, and the caller expects to fetch from the first record.
  Rewind();
  RecordCount = count;
  return count;
}
