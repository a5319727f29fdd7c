// The General page of Preferences: the program's settings, read from the
// settings file when the page is made and written back by the dialog's OK.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <string>
#include <vector>

class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxTextCtrl;

class CGeneralPrefsPage : public wxPanel {
 public:
  enum : int {
    ID_FIRST_TIME_HELP = 1048,
    ID_WIZARD_START = 1049,
    ID_AUTO_PROJECTION = 1050,
    ID_AUTO_POINT_GEO_ALIGN = 1055,
    ID_DISPLAY_AKHI = 1059,
    ID_DEFAULT_PATH = 1253,
    ID_BROWSE = 3,
    ID_QUERY_CODE = 32834,  // the commands' ids, as the toolkit takes them (zw::WxId)
    ID_QUERY_NAME = 32833,
    ID_MRU_FILES = 1255,
    ID_CART_DISPLAY = 1256,
    ID_SMART_ZIPS = 1061,
    ID_AUTO_ACCOUNT_ALIGN = 1057,
  };

  // Reads the values; `viewFlags` gives the instant-query choice.
  CGeneralPrefsPage(wxWindow* parent, uint32_t viewFlags);

  // Puts the values into the controls and lists the installed layers.
  void OnInitDialog();
  // Takes the values back from the controls; false (after the message) when
  // the recent-file count is not a whole number.
  bool TakeValues();
  void OnBrowse();

  // The bit mask of the layers selected in the list.
  uint32_t SelectedCartDisplay() const;
  // Slot numbers of the list's entries, in list order.
  const std::vector<int>& ListedLayers() const { return listedLayers_; }

  int32_t FirstTimeHelp = 1, WizardStart = 1, AutoProjection = 0, AutoPointGeoAlign = 1, DisplayAKHI = 0;
  int32_t MRUFiles = 4, CartDisplay = 1, SmartZips = 1, AutoAccountAlign = 1;
  bool QueryCode = false;
  std::string DefaultPath;

 private:
  wxCheckBox* Check(int id) const;

  wxTextCtrl* path_ = nullptr;
  wxTextCtrl* recentFiles_ = nullptr;
  wxRadioButton* queryCode_ = nullptr;
  wxRadioButton* queryName_ = nullptr;
  wxListBox* layers_ = nullptr;
  std::vector<int> listedLayers_;
};

// The recent-file count as typed: a whole number (blanks around allowed),
// kept to the 0 to 16 entries the menu has room for; false otherwise.
bool ParseRecentFileCount(const wxString& text, int32_t* count);
