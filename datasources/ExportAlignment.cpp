// The export's course: the save chooser, the scratch file, the records in
// code order and their column names; the writers are in files of their own.
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "datasources/ExportOptionsDlg.h"
#include "document/DocumentFiles.h"
#include "document/LevelNames.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/AppFolders.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/SmartFileDlg.h"
#include "resources/StatusTexts.h"

namespace {

constexpr unsigned kSavingDataSource = 252;
constexpr unsigned kCannotWriteExport = 10170;
constexpr unsigned kCannotCreateScratch = 10173;
constexpr size_t kScratchBlock = 1 << 16;

struct SaveEntry {
  const char* filter;
  int format;
};
constexpr SaveEntry kSaveEntries[] = {
    {"Comma-delimited Text Files (*.csv)|*.csv|", CExportOptionsDlg::kCommaDelimited},
    {"Fixed-length Text Files (*.txt)|*.txt|", CExportOptionsDlg::kFixedLength},
    {"dBase Files (*.dbf)|*.dbf|", CExportOptionsDlg::kDBase},
    {"Excel Files (*.xls)|*.xls|", CExportOptionsDlg::kExcel},
    {"Access Files (*.mdb)|*.mdb|", CExportOptionsDlg::kAccess},
    {"FoxPro Files (*.dbf)|*.dbf|", CExportOptionsDlg::kFoxPro},
};
constexpr const char* kExtensions[] = {"", ".csv", ".txt", ".dbf", ".xls", ".mdb", ".dbf"};

std::string UpperAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string ItemName(const CZonewrightDoc& doc, int item) {
  if (item == 0 || !ValidItem(doc, item)) return std::string();
  return zw::FieldText(doc.Items[item].Name, sizeof doc.Items[item].Name);
}

int ParentOf(const CZonewrightDoc& doc, int item) {
  return item != 0 && ValidItem(doc, item) ? doc.Items[item].Parent : 0;
}

}  // namespace

CExportOptionsDlg::CExportOptionsDlg(CZonewrightDoc& doc, CZonewrightView& view) : doc_(doc), view_(view) {}

CExportOptionsDlg::~CExportOptionsDlg() { RemoveScratchFile(); }

std::string CExportOptionsDlg::SaveFilter(bool withAccess, std::vector<int>* formats) {
  std::string filter;
  formats->clear();
  for (const SaveEntry& entry : kSaveEntries) {
    if (entry.format == kAccess && !withAccess) continue;
    filter += entry.filter;
    formats->push_back(entry.format);
  }
  return filter + "|";
}

void CExportOptionsDlg::ShowWriteFailure(const std::string& path) const {
  zw::docfile::ShowFileMessage(kCannotWriteExport, path);
}

bool CExportOptionsDlg::ExportAlignment() {
  std::vector<int> formats;
  zw::FileRequest request;
  request.save = true;
  request.filter = SaveFilter(AccessExportAvailable(), &formats);
  request.filterIndex = 1;
  request.overwritePrompt = true;
  zw::FileChoice choice;
  if (!zw::Ui().ChooseFile(request, &choice)) return true;
  if (choice.filterIndex < 1 || choice.filterIndex > static_cast<int>(formats.size())) return true;
  const int format = formats[static_cast<size_t>(choice.filterIndex - 1)];
  OutputPath = choice.path;
  if (zw::FileNameOf(OutputPath).find('.') == std::string::npos) {
    OutputPath += kExtensions[format];
    // The chooser asked about the name without its extension only.
    if (zw::File::Exists(OutputPath) &&
        !AcceptChosenFileName(zw::FromCp1252(OutputPath), OutputPath, true, true, "Export"))
      return false;
  }
  // A file the user may not change is not replaced behind its back.
  if (zw::File::Exists(OutputPath) && ::access(OutputPath.c_str(), W_OK) != 0) {
    ShowWriteFailure(OutputPath);
    return false;
  }

  // The scratch file is the user's own: the program folder is read-only.
  std::string scratch = zw::UserFolder() + "ExportData-XXXXXX.tmp";
  const int fd = ::mkstemps(scratch.data(), 4);
  if (fd < 0) {
    zw::docfile::ShowFileMessage(kCannotCreateScratch, zw::UserFolder());
    return false;
  }
  ::close(fd);
  scratchPath_ = scratch;
  if (!ScratchFile.Open(scratchPath_, zw::File::kReadWrite)) {
    RemoveScratchFile();
    zw::docfile::ShowFileMessage(kCannotCreateScratch, zw::UserFolder());
    return false;
  }
  ScratchOpen = true;

  RecordCount = 0;
  for (int i = 0; i < doc_.CodeIndexCount; ++i) {
    const int32_t unit = static_cast<int32_t>(doc_.CodeIndex[i].Unit);
    if (ValidUnit(doc_, unit) && doc_.Units[unit].Layer == view_.AlignmentLayer &&
        (EntireDocument || view_.IsUnitShown(unit)))
      ++RecordCount;
  }
  bool written = WriteScratchFile();
  if (!written) zw::docfile::ShowFileMessage(kCannotCreateScratch, zw::UserFolder());
  if (written) {
    switch (format) {
      case kCommaDelimited:
      case kFixedLength: written = WriteTextExport(format); break;
      case kDBase: written = WriteDBaseExport(); break;
      default: written = WriteOdbcExport(format); break;
    }
  }
  RemoveScratchFile();
  return written;
}

void CExportOptionsDlg::RemoveScratchFile() {
  if (ScratchFile.IsOpen()) ScratchFile.Close();
  ScratchOpen = false;
  if (!scratchPath_.empty()) zw::File::Remove(scratchPath_);
  scratchPath_.clear();
  scratchBuffer_.clear();
  scratchRead_ = 0;
}

bool CExportOptionsDlg::Selected(int32_t unit) const {
  if (!ValidUnit(doc_, unit)) return false;
  const int32_t layer = doc_.Units[unit].Layer;
  const bool layerTaken = layer == view_.AlignmentLayer ||
                          (!AlignmentLayerOnly && layer >= 0 && layer < kLayerSlots &&
                           (doc_.Layers[layer].Flags & LAYER_DISPLAYED));
  return layerTaken && (EntireDocument || view_.IsUnitShown(unit));
}

bool CExportOptionsDlg::WriteScratchFile() {
  const zw::WaitCursor wait;
  // With no data fields a record is its line end alone.
  std::string block;
  for (int i = 0; i < doc_.CodeIndexCount; ++i) {
    if (!Selected(static_cast<int32_t>(doc_.CodeIndex[i].Unit))) continue;
    block.append(static_cast<size_t>(ScratchRecordLength) - 2, ' ');
    block += "\r\n";
    if (block.size() >= kScratchBlock) {
      if (!ScratchFile.Write(block.data(), block.size())) return false;
      block.clear();
    }
  }
  if (!ScratchFile.Write(block.data(), block.size())) return false;
  scratchBuffer_.clear();
  scratchRead_ = 0;
  return ScratchFile.Seek(0);
}

bool CExportOptionsDlg::ReadScratchRecord() {
  const size_t length = static_cast<size_t>(ScratchRecordLength);
  if (scratchBuffer_.size() - scratchRead_ < length) {
    scratchBuffer_.erase(0, scratchRead_);
    scratchRead_ = 0;
    const size_t kept = scratchBuffer_.size();
    scratchBuffer_.resize(kept + kScratchBlock);
    scratchBuffer_.resize(kept + ScratchFile.Read(scratchBuffer_.data() + kept, kScratchBlock));
    if (scratchBuffer_.size() < length) return false;
  }
  scratchRead_ += length;
  return true;
}

int CExportOptionsDlg::ColumnCount() const { return std::clamp(HighestLevel, 3, 5); }

bool CExportOptionsDlg::ForEachRecord(bool textRule, const std::function<bool(const ExportRecord&)>& write) {
  const zw::WaitCursor wait;
  const bool started = BeginProgress(kSavingDataSource, RecordCount);
  ExportRecord record;
  int count = 0;
  bool ok = true;
  for (int i = 0; ok && i < doc_.CodeIndexCount; ++i) {
    const int32_t unit = static_cast<int32_t>(doc_.CodeIndex[i].Unit);
    if (!Selected(unit)) continue;
    const int territory = doc_.Units[unit].Item;
    // The text formats leave out what the map does not show of the hierarchy.
    if (textRule && !EntireDocument &&
        !(ValidItem(doc_, territory) && (doc_.Items[territory].Flags & ITEM_DISPLAYED)))
      continue;
    view_.ReadUnitRecord(unit);
    ++count;
    if (count % 25 == 0 && started) StepProgress(count);
    ReadScratchRecord();
    record.values[0] = zw::FieldText(view_.CurUnitRec.Code, sizeof view_.CurUnitRec.Code);
    record.values[1] = zw::FieldText(view_.CurUnitRec.Name, sizeof view_.CurUnitRec.Name);
    const int district = ParentOf(doc_, territory);
    record.values[2] = ItemName(doc_, territory);
    record.values[3] = ItemName(doc_, district);
    record.values[4] = ItemName(doc_, ParentOf(doc_, district));
    ok = write(record);
  }
  if (started) EndProgress();
  return ok;
}

std::vector<std::string> CExportOptionsDlg::ColumnNames(int format) const {
  const int layer = view_.AlignmentLayer;
  std::string first = "Geocode";
  if (AlignmentLayerOnly && layer >= 0 && layer < kLayerSlots)
    first = zw::FieldText(doc_.Layers[layer].DisplayName, sizeof doc_.Layers[layer].DisplayName);
  std::vector<std::string> names;
  if (format == kDBase) {
    // dBase field names hold at most 10 characters.
    first = UpperAscii(first).substr(0, 10);
    names = {first, first.substr(0, 6) + "NAME"};
  } else {
    names = {first, first + " Name"};
  }
  for (int level = LEVEL_TERRITORY; level < LEVEL_TERRITORY + ColumnCount() - 2; ++level)
    names.push_back(format == kDBase ? g_LevelNames.Names[level].substr(0, 10) : g_LevelNames.Names[level]);
  MakeNamesUnique(names, format >= kDBase);
  return names;
}

void CExportOptionsDlg::MakeNamesUnique(std::vector<std::string>& names, bool cutBase) {
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string original = names[i];
    int k = 0;
    for (size_t j = 0; j < i; ++j) {
      if (::strcasecmp(names[i].c_str(), names[j].c_str()) != 0) continue;
      ++k;
      const std::string base = cutBase ? original.substr(0, k >= 10 ? 8 : 9) : original;
      names[i] = base + std::to_string(k);
    }
  }
}
