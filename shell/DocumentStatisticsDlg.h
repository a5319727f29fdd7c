// "Document Statistics": the document's path, when its journal was made and
// its file last saved, and how many territories, districts and regions it
// holds, each count under its level's current name.
#pragma once

#include <wx/dialog.h>

#include <string>

class CZonewrightDoc;

class CDocumentStatisticsDlg : public wxDialog {
 public:
  enum : int {
    ID_NAME = 1287,
    ID_CREATION_DATE = 1286,
    ID_SAVE_DATE = 1288,
    ID_TERRITORY_LABEL = 1047,
    ID_DISTRICT_LABEL = 1048,
    ID_REGION_LABEL = 1049,
    ID_TERRITORY_COUNT = 1283,
    ID_DISTRICT_COUNT = 1284,
    ID_REGION_COUNT = 1285,
    ID_LINKED_LABEL = 1365,
    ID_LINKED_LIST = 1093,
  };

  CDocumentStatisticsDlg(wxWindow* parent, const CZonewrightDoc& doc);

  // Fills the fields from the document and its files.
  void OnInitDialog();
  int DoModal();

  std::string CountLabels[3];  // territories, districts, regions
  std::string Path;
  std::string Counts[3];
  std::string CreationDate;
  std::string SaveDate;

 private:
  void ShowFields();

  const CZonewrightDoc& doc_;
};
