/*
 * Holds the program's settings in public members and moves them to and from the controls. The
 * constructor loads the members and builds empty controls, OnInitDialog fills the controls, and
 * TakeValues copies them back once the recent-file count has parsed. The page stores nothing
 * itself; its owner reads the members after TakeValues returns true. The layer list and
 * listedLayers_ run in parallel, so a list position can be turned into a slot and from there into
 * a bit of CartDisplay.
 */
#include "shell/GeneralPrefsPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/InstalledLayers.h"
#include "document/ViewTypes.h"
#include "platform/File.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "shell/NamingTemplateDlg.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr unsigned kIntegerText = 61712;  // "Please enter an integer."

}  // namespace

bool ParseRecentFileCount(const wxString& text, int32_t* count) {
  int32_t value = 0;
  // On failure *count is left untouched, so the caller's value survives. A number outside the
  // range is not an error: 20 is accepted and brought down to 16.
  if (!ParseStartingValue(text.Strip(wxString::both), &value)) return false;
  *count = zw::ClampRecentFileCount(value);
  return true;
}

CGeneralPrefsPage::CGeneralPrefsPage(wxWindow* parent, uint32_t viewFlags) : wxPanel(parent, 305) {
  const std::string& section = theApp.Section;
  FirstTimeHelp = zw::GetProfileInt(section, "FirstTimeHelp", 1);
  WizardStart = zw::GetProfileInt(section, "WizardStart", 1);
  AutoProjection = zw::GetProfileInt(section, "AutoProjection", 0);
  AutoPointGeoAlign = zw::GetProfileInt(section, "AutoPointGeoAlign", 1);
  DisplayAKHI = zw::GetProfileInt(section, "DisplayAKHI", 0);
  DefaultPath = zw::GetProfileString(section, "DefaultPath", theApp.AppDir);
  MRUFiles = zw::GetProfileInt(section, "MRUFiles", 4);
  CartDisplay = zw::GetProfileInt(section, "CartDisplay", 1);
  SmartZips = zw::GetProfileInt(section, "SmartZips", 1);
  // This value comes from the running application and the next from the view's flags, not from the
  // settings section as the others do.
  AutoAccountAlign = theApp.AutoAccountAlign;
  QueryCode = (viewFlags & VF_QUERY_CODE) != 0;

  auto* column = new wxBoxSizer(wxVERTICAL);
  // The boxes are not kept in members; Check finds them again by id, so each id must be unique on
  // the page.
  auto check = [&](int id, const char* text) {
    auto* box = new wxCheckBox(this, id, text);
    column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    return box;
  };
  check(ID_FIRST_TIME_HELP, "Display First-Time Help at start");
  check(ID_WIZARD_START, "Display Startup Wizard at start");
  check(ID_AUTO_PROJECTION, "Use equal-area projection for new documents");
  check(ID_AUTO_POINT_GEO_ALIGN, "Align point polygons with their parent polygons");
  check(ID_DISPLAY_AKHI, "Display Alaska and Hawaii on full view");
  check(ID_SMART_ZIPS, "Replace invalid ZIP codes with the nearest valid ones");
  check(ID_AUTO_ACCOUNT_ALIGN, "Align accounts with their parent polygons");

  column->Add(new wxStaticText(this, wxID_ANY, "Default document save path:"), 0, wxLEFT | wxTOP, 6);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  path_ = new wxTextCtrl(this, ID_DEFAULT_PATH);
  pathRow->Add(path_, 1, wxRIGHT, 6);
  pathRow->Add(new wxButton(this, ID_BROWSE, "Browse..."));
  column->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* query = new wxStaticBoxSizer(wxHORIZONTAL, this, "Instant Query");
  // wxRB_GROUP starts a new group here and the Name button joins it, so choosing one clears the
  // other.
  queryCode_ = new wxRadioButton(query->GetStaticBox(), zw::WxId(ID_QUERY_CODE), "Code", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
  queryName_ = new wxRadioButton(query->GetStaticBox(), zw::WxId(ID_QUERY_NAME), "Name");
  query->Add(queryCode_, 0, wxALL, 3);
  query->Add(queryName_, 0, wxALL, 3);
  middle->Add(query, 0, wxRIGHT, 12);
  middle->Add(new wxStaticText(this, wxID_ANY, "Recent files displayed ="), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  recentFiles_ = new wxTextCtrl(this, ID_MRU_FILES, wxString(), wxDefaultPosition, wxSize(FromDIP(50), -1));
  middle->Add(recentFiles_, 0, wxALIGN_CENTER_VERTICAL);
  column->Add(middle, 0, wxLEFT | wxRIGHT | wxTOP, 6);

  column->Add(new wxStaticText(this, wxID_ANY, "Select map layers displayed for new documents:"), 0,
              wxLEFT | wxTOP, 6);
  // Multiple selection lets each layer be switched on or off by itself.
  layers_ = new wxListBox(this, ID_CART_DISPLAY, wxDefaultPosition, wxSize(-1, FromDIP(90)), 0, nullptr,
                          wxLB_MULTIPLE);
  column->Add(layers_, 1, wxEXPAND | wxALL, 6);
  SetSizer(column);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, ID_BROWSE);
}

// The cast is unchecked: pass only ids of check boxes made by the constructor.
wxCheckBox* CGeneralPrefsPage::Check(int id) const { return static_cast<wxCheckBox*>(FindWindow(id)); }

void CGeneralPrefsPage::OnInitDialog() {
  // The two hidden boxes are still filled below and read in TakeValues, so their settings pass
  // through the page unchanged.
  Check(ID_AUTO_ACCOUNT_ALIGN)->Hide();
  Check(ID_SMART_ZIPS)->Hide();
  Check(ID_FIRST_TIME_HELP)->SetValue(FirstTimeHelp != 0);
  Check(ID_WIZARD_START)->SetValue(WizardStart != 0);
  Check(ID_AUTO_PROJECTION)->SetValue(AutoProjection != 0);
  Check(ID_AUTO_POINT_GEO_ALIGN)->SetValue(AutoPointGeoAlign != 0);
  Check(ID_DISPLAY_AKHI)->SetValue(DisplayAKHI != 0);
  Check(ID_SMART_ZIPS)->SetValue(SmartZips != 0);
  Check(ID_AUTO_ACCOUNT_ALIGN)->SetValue(AutoAccountAlign != 0);
  // ChangeValue sets the text without sending a text-changed event, unlike SetValue.
  path_->ChangeValue(zw::FromCp1252(DefaultPath));
  recentFiles_->ChangeValue(wxString::Format("%d", MRUFiles));
  (QueryCode ? queryCode_ : queryName_)->SetValue(true);

  // Both lists are emptied together so that their positions still agree if this runs again.
  layers_->Clear();
  listedLayers_.clear();
  for (const InstalledLayer& layer : ListInstalledLayers(theApp.AppDir)) {
    // The list box is unsorted, so the position returned by Append equals the layer's index in
    // listedLayers_.
    const int at = layers_->Append(zw::FromCp1252(layer.name));
    listedLayers_.push_back(layer.slot);
    // Slot n is held in bit n - 1, and the modulo keeps the shift below 32. A CartDisplay of 5,
    // binary 101, selects slots 1 and 3. The cast to unsigned makes the shift bring in zeros even
    // when the top bit is set.
    if ((static_cast<uint32_t>(CartDisplay) >> ((layer.slot - 1) % 32)) & 1u) layers_->SetSelection(at);
  }
  // Hidden boxes take no room in a sizer, so a new layout closes the gaps they leave.
  Layout();
}

// Reverses the mapping of OnInitDialog: selecting slots 1 and 3 gives 1 + 4 = 5. Only listed
// layers can set a bit; a bit whose slot is not in the list comes back as 0.
uint32_t CGeneralPrefsPage::SelectedCartDisplay() const {
  uint32_t mask = 0;
  for (size_t i = 0; i < listedLayers_.size(); ++i)
    if (layers_->IsSelected(static_cast<int>(i))) mask |= 1u << ((listedLayers_[i] - 1) % 32);
  return mask;
}

bool CGeneralPrefsPage::TakeValues() {
  int32_t recent = 0;
  // The one check that can fail runs before any member is assigned, so a refusal leaves all the
  // old values in place. Focus returns to the field with its text selected, ready to be typed
  // over.
  if (!ParseRecentFileCount(recentFiles_->GetValue(), &recent)) {
    zw::Ui().MessageBox(zw::LoadString(kIntegerText), theApp.Product(), zw::MsgButtons::Ok,
                        zw::MsgIcon::Exclamation);
    recentFiles_->SetFocus();
    recentFiles_->SelectAll();
    return false;
  }
  MRUFiles = recent;
  FirstTimeHelp = Check(ID_FIRST_TIME_HELP)->GetValue();
  WizardStart = Check(ID_WIZARD_START)->GetValue();
  AutoProjection = Check(ID_AUTO_PROJECTION)->GetValue();
  AutoPointGeoAlign = Check(ID_AUTO_POINT_GEO_ALIGN)->GetValue();
  DisplayAKHI = Check(ID_DISPLAY_AKHI)->GetValue();
  SmartZips = Check(ID_SMART_ZIPS)->GetValue();
  AutoAccountAlign = Check(ID_AUTO_ACCOUNT_ALIGN)->GetValue();
  DefaultPath = zw::ToCp1252(path_->GetValue());
  QueryCode = queryCode_->GetValue();
  // The setting is a signed integer, so slot 32 makes it negative; the bits are kept and
  // OnInitDialog casts them back.
  CartDisplay = static_cast<int32_t>(SelectedCartDisplay());
  return true;
}

// Uses a save-file dialog to pick a folder: the file name in the answer is dropped. The result
// goes only into the text box and reaches DefaultPath when TakeValues runs.
void CGeneralPrefsPage::OnBrowse() {
  zw::SaveFileRequest request;
  request.folder = zw::FolderOf(zw::ToCp1252(path_->GetValue()));
  request.filterDescription = theApp.Product() + " Files (*.atr)";
  request.pattern = "*.atr";
  request.fileName = "*.atr";
  request.defaultExtension = "atr";
  const std::string chosen = zw::Ui().ChooseSaveFile(request);
  // An empty answer means that nothing was chosen, and the typed path stays.
  if (chosen.empty()) return;
  const size_t slash = chosen.rfind('/');
  // The final slash is kept: "/maps/east/a.atr" gives "/maps/east/". An answer without a slash
  // empties the box.
  path_->ChangeValue(zw::FromCp1252(slash == std::string::npos ? std::string() : chosen.substr(0, slash + 1)));
}
