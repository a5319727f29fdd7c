// File > Export: the Export Options dialog and the export it runs. The
// alignment is written as a table, one record per exported map unit: its
// code and name and the names of its territory, district and region, to
// comma-delimited or fixed-length text, dBase III, or through ODBC to an
// Excel workbook, an Access database or a FoxPro free table.
#pragma once

#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/File.h"

class CZonewrightDoc;
class CZonewrightView;

class CExportOptionsDlg : public wxDialog {
 public:
  // The target formats, numbered as the save chooser's full list.
  enum Format : int {
    kCommaDelimited = 1,
    kFixedLength = 2,
    kDBase = 3,
    kExcel = 4,
    kAccess = 5,
    kFoxPro = 6,
  };

  // The dialog's window is made by Run; without it the export runs alone.
  CExportOptionsDlg(CZonewrightDoc& doc, CZonewrightView& view);
  ~CExportOptionsDlg() override;

  // Shows the dialog over the map until an export ran or the user cancelled.
  int Run();
  // Export: takes the boxes and exports; the dialog stays open when the
  // export failed, so nothing the user chose is lost.
  void OnOK(wxCommandEvent& event);

  // The save chooser, the scratch file, the writer; true when the dialog is
  // to close (done, or the chooser cancelled), false after a failure (the
  // user has been told) or when the user would not replace a file.
  bool ExportAlignment();
  // Format 1 or 2; false when the target could not be written.
  bool WriteTextExport(int format);
  bool WriteDBaseExport();
  // Format 4, 5 or 6.
  bool WriteOdbcExport(int format);
  bool WriteScratchFile();

  // The header names of the columns for a format (suffixes applied).
  std::vector<std::string> ColumnNames(int format) const;
  // Each name that equals an earlier one, ignoring case, takes a counter
  // after its base, compared again with the following names; the base is
  // the whole name, or with `cutBase` its first 9 characters (8 from 10 on).
  static void MakeNamesUnique(std::vector<std::string>& names, bool cutBase);
  // The file types the save chooser offers, Access only where it can be
  // written, and the format of each entry in order.
  static std::string SaveFilter(bool withAccess, std::vector<int>* formats);
  // Whether "basedb.mdb" in the program folder takes writes through the
  // Access driver.
  static bool AccessExportAvailable();

  bool IncludeHeader = true;
  bool EntireDocument = false;
  bool AlignmentLayerOnly = true;
  bool ScratchOpen = false;
  int HighestLevel = 0;
  int ScratchRecordLength = 2;
  int RecordCount = 0;
  std::string OutputPath;
  zw::File ScratchFile;

 private:
  // One exported record: the unit's layer-file code and name, then the
  // names of its item and of that item's parents.
  struct ExportRecord {
    std::string values[5];
  };
  // The columns a record has: 3 to 5 by the highest level in use.
  int ColumnCount() const;
  // Calls `write` for every unit the export takes, in code order, with the
  // wait cursor and the progress bar; `textRule` leaves out the units of a
  // hidden territory. Stops and answers false as soon as `write` does.
  bool ForEachRecord(bool textRule, const std::function<bool(const ExportRecord&)>& write);
  bool Selected(int32_t unit) const;
  bool ReadScratchRecord();
  void RemoveScratchFile();
  // The message naming a target that could not be written.
  void ShowWriteFailure(const std::string& path) const;
  void Build(wxWindow* parent);

  CZonewrightDoc& doc_;
  CZonewrightView& view_;
  wxCheckBox* includeHeaderBox_ = nullptr;
  wxCheckBox* entireDocumentBox_ = nullptr;
  wxCheckBox* alignmentLayerOnlyBox_ = nullptr;
  std::string scratchPath_;
  std::string scratchBuffer_;
  size_t scratchRead_ = 0;
};
