/*
 * Counts the document's items by level, reads the dates of its files and shows both as static
 * text. The constructor takes the path and builds the count labels, and creates the controls with
 * placeholder words. DoModal then calls OnInitDialog, which works out counts and dates into the
 * public members, and ShowFields copies those members to the controls by id. Nothing is written
 * back to the document.
 */
#include "shell/DocumentStatisticsDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "document/BaseName.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "platform/FileDates.h"
#include "platform/Text.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr unsigned kCountLabel = 131, kNotSaved = 308;

}  // namespace

CDocumentStatisticsDlg::CDocumentStatisticsDlg(wxWindow* parent, const CZonewrightDoc& doc)
    : wxDialog(parent, 329, "Document Statistics"), doc_(doc) {
  for (int i = 0; i < 3; ++i) {
    char text[160];
    // The loaded string serves as a printf format with one string argument, the level name; a
    // longer result is cut to 159 characters.
    std::snprintf(text, sizeof text, zw::LoadString(kCountLabel).c_str(), g_LevelNames.Names[3 + i].c_str());
    CountLabels[i] = text;
  }
  Path = theApp.DocPath;

  auto* grid = new wxFlexGridSizer(2, wxSize(16, 6));
  auto row = [&](int labelId, const wxString& label, int valueId, const wxString& value) {
    grid->Add(new wxStaticText(this, labelId, label));
    grid->Add(new wxStaticText(this, valueId, value));
  };
  row(wxID_ANY, "Document Name", ID_NAME, "Name");
  row(1037, "Created", ID_CREATION_DATE, "Creation Date");
  row(1038, "Last Saved", ID_SAVE_DATE, "Save Date");
  row(ID_TERRITORY_LABEL, "Territory Count", ID_TERRITORY_COUNT, "Number");
  row(ID_DISTRICT_LABEL, "District Count", ID_DISTRICT_COUNT, "Number");
  row(ID_REGION_LABEL, "Region Count", ID_REGION_COUNT, "Number");
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxALL, 10);
  // Below the cut: made as the dialog has them, never shown.
  new wxStaticText(this, ID_LINKED_LABEL, "Linked Data Sources:");
  new wxListBox(this, ID_LINKED_LIST);
  FindWindow(ID_LINKED_LABEL)->Hide();
  FindWindow(ID_LINKED_LIST)->Hide();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  column->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizer(column);
}

void CDocumentStatisticsDlg::OnInitDialog() {
  int counts[3] = {};
  // ItemCount is itself a valid index, hence <=, while the capacity test keeps the index inside
  // the storage.
  for (int i = kFirstUserItem; i <= doc_.ItemCount && i < doc_.ItemCapacity(); ++i) {
    const int level = doc_.Items[i].Level;
    // Levels 3, 4 and 5 go to slots 0, 1 and 2, the order of CountLabels: a level 4 item raises
    // counts[1], shown as the district count.
    if (level >= 3 && level <= 5) ++counts[level - 3];
  }
  for (int i = 0; i < 3; ++i) Counts[i] = std::to_string(counts[i]);

  const std::string base = zw::BaseName(Path.empty() ? doc_.TempBase : Path);
  CreationDate = zw::LongDateText(zw::FileCreationTime(base + ".aln"));
  if (!Path.empty()) {
    SaveDate = zw::LongDateText(zw::FileModificationTime(base + ".atr"));
  } else {
    // With no path there has been no save, so a fixed text stands for the creation date and the
    // save date stays blank.
    CreationDate = zw::LoadString(kNotSaved);
    SaveDate.clear();
  }
  ShowFields();
  // Sizing comes after ShowFields so that the real texts, not the placeholders, set the minimum
  // size.
  GetSizer()->SetSizeHints(this);
  zw::CentreOverMapView(*this);
}

void CDocumentStatisticsDlg::ShowFields() {
  // Each id must belong to a control made in the constructor, as the result is used without a null
  // test. SetLabelText shows an ampersand in a path or level name literally.
  auto set = [this](int id, const std::string& text) { static_cast<wxControl*>(FindWindow(id))->SetLabelText(zw::FromCp1252(text)); };
  set(ID_TERRITORY_LABEL, CountLabels[0]);
  set(ID_DISTRICT_LABEL, CountLabels[1]);
  set(ID_REGION_LABEL, CountLabels[2]);
  set(ID_NAME, Path);
  set(ID_TERRITORY_COUNT, Counts[0]);
  set(ID_DISTRICT_COUNT, Counts[1]);
  set(ID_REGION_COUNT, Counts[2]);
  set(ID_CREATION_DATE, CreationDate);
  set(ID_SAVE_DATE, SaveDate);
}

int CDocumentStatisticsDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}
