/*
 * Runs the two-page preferences dialog and, on OK, carries the edited values to their users: the
 * level names, the document's level styles, the view's flags, the application object and the
 * stored settings. The constructor creates both pages from the view's flags; DoModal then adds
 * them to the notebook, initialises them and fits the dialog before showing it. OnOK first asks
 * the General page for its values and applies nothing if that page refuses them. A null view or
 * document skips the steps that need it.
 */
#include "shell/PreferencesDlg.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "document/LevelNames.h"
#include "document/SymbolDrawOrder.h"
#include "document/ViewTypes.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/gui/DialogPlacement.h"
#include "platform/gui/ModalDialog.h"
#include "resources/StringTable.h"
#include "shell/DocumentPrefsPage.h"
#include "shell/GeneralPrefsPage.h"
#include "shell/ZonewrightApp.h"
#include "sidepanel/LayersPage.h"

namespace {

constexpr unsigned kGeneralTab = 275, kDocumentTab = 276;

// Touches only the bits of flag and keeps the others: flags 5 with flag 4 switched off becomes 1.
void SetFlag(uint32_t& flags, uint32_t flag, bool on) {
  if (on) flags |= flag;
  else flags &= ~flag;
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(wxWindow* parent, CZonewrightView* view, CZonewrightDoc* doc,
                                 CLayersPage* layers)
    : wxDialog(parent, 171, "Preferences"), view_(view), doc_(doc), layers_(layers) {
  const uint32_t flags = view ? view->Flags : 0;
  tabs_ = new wxNotebook(this, ID_TABS);
  general_ = new CGeneralPrefsPage(tabs_, flags);
  document_ = new CDocumentPrefsPage(tabs_, flags, doc, view ? view->AlignmentLayer : -1);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(tabs_, 1, wxEXPAND | wxALL, 7);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 7);
  SetSizer(column);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (OnOK()) EndModal(wxID_OK);
  }, wxID_OK);
  tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    OnSelChangeTab(event.GetSelection());
    event.Skip();
  });
}

// The size is fitted after both pages are added and initialised, so that it counts their controls,
// and centring needs that final size. Call it once per dialog, since each call adds the pages.
void CPreferencesDlg::OnInitDialog() {
  tabs_->AddPage(general_, zw::FromCp1252(zw::LoadString(kGeneralTab)), true);
  tabs_->AddPage(document_, zw::FromCp1252(zw::LoadString(kDocumentTab)), false);
  general_->OnInitDialog();
  document_->OnInitDialog();
  GetSizer()->SetSizeHints(this);
  zw::CentreOverMapView(*this);
}

void CPreferencesDlg::OnSelChangeTab(int tab) {
  // ChangeSelection, unlike SetSelection, sends no page event, so the handler that calls this is
  // not entered again. A tab number other than 0 means the second page.
  if (tabs_->GetSelection() != tab) tabs_->ChangeSelection(static_cast<size_t>(tab == 0 ? 0 : 1));
}

int CPreferencesDlg::DoModal() {
  OnInitDialog();
  return ShowModalDialog(*this);
}

bool CPreferencesDlg::OnOK() {
  // 1. The values of both pages.
  if (!general_->TakeValues()) {
    tabs_->ChangeSelection(0);
    return false;
  }
  document_->TakeValues();
  const std::string& section = theApp.Section;
  // 2. The stored full-view setting, to tell a change.
  const int storedAKHI = zw::GetProfileInt(section, "DisplayAKHI", 0);

  // 4. Level names, in the names object and the level styles.
  for (int l = 3; l <= 5; ++l) {
    g_LevelNames.Names[l] = document_->LevelNames[l];
    if (doc_) {
      zw::CopyToField(doc_->LevelStyles[l].Name, sizeof doc_->LevelStyles[l].Name, document_->LevelNames[l]);
      zw::CopyToField(doc_->LevelStyles[l].DisplayName, sizeof doc_->LevelStyles[l].DisplayName,
                      document_->LevelNames[l]);
    }
  }

  // 5. The alignment layer; an empty list leaves it as it is.
  if (view_) {
    const int chosen = document_->ChosenAlignmentLayer();
    if (chosen >= 0 && chosen != view_->AlignmentLayer) {
      if (layers_) layers_->SelectAlignmentLayerByCode(view_->LayerCode[chosen]);
      Changed = true;
    }
    // Read back from the view rather than taken from chosen, so the application object matches the
    // view even when there is no layers page and nothing was selected.
    theApp.AlignmentLayer = view_->AlignmentLayer;
  }

  // 3 and 6. The program's settings, CartDisplay from the layer list.
  zw::WriteProfileInt(section, "AutoPointGeoAlign", general_->AutoPointGeoAlign);
  zw::WriteProfileInt(section, "AutoAccountAlign", general_->AutoAccountAlign);
  zw::WriteProfileInt(section, "AutoProjection", general_->AutoProjection);
  zw::WriteProfileInt(section, "FirstTimeHelp", general_->FirstTimeHelp);
  zw::WriteProfileInt(section, "DisplayAKHI", general_->DisplayAKHI);
  zw::WriteProfileInt(section, "MRUFiles", general_->MRUFiles);
  zw::WriteProfileInt(section, "WizardStart", general_->WizardStart);
  zw::WriteProfileString(section, "DefaultPath", general_->DefaultPath);
  zw::WriteProfileInt(section, "CartDisplay", general_->CartDisplay);
  zw::WriteProfileInt(section, "SmartZips", general_->SmartZips);

  // 7.
  theApp.AutoPointGeoAlign = general_->AutoPointGeoAlign;
  theApp.AutoAccountAlign = general_->AutoAccountAlign;

  if (view_) {
    // 8. The display flags redraw the map; 9. the query and distance
    // choices do not.
    const uint32_t before = view_->Flags;
    uint32_t flags = before;
    for (const PrefsFlagBox& box : kPrefsFlagBoxes) SetFlag(flags, box.flag, (document_->Flags & box.flag) != 0);
    // The comparison has to stand before the next two SetFlag calls; below them it would count
    // their changes too and ask for a redraw.
    if (flags != before) Changed = true;
    SetFlag(flags, VF_QUERY_CODE, general_->QueryCode);
    SetFlag(flags, VF_KILOMETERS, (document_->Flags & VF_KILOMETERS) != 0);
    view_->Flags = flags;
  }

  // 10. Only an order that draws every class once is kept.
  std::array<int, 5> digits{};
  const std::vector<int>& listed = document_->DrawOrderDigits();
  // Copies at most five entries; with a shorter list the remaining digits stay 0 and go into the
  // validity check like that.
  for (size_t i = 0; i < digits.size() && i < listed.size(); ++i) digits[i] = listed[i];
  theApp.SymbolDrawOrder = zw::ValidSymbolDrawOrder(zw::SymbolDrawOrderOf(digits));
  zw::WriteProfileInt(section, "SymbolDrawOrder", theApp.SymbolDrawOrder);
  zw::FlushSettings();

  // 11.
  if (general_->DisplayAKHI != storedAKHI && view_) {
    // storedAKHI was read before the new setting was written above; read afterwards, it would
    // equal the page's value and this branch would not run.
    view_->ZoomToFullExtent(true);
    Changed = true;
  }
  return true;
}
