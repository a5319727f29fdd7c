// Until the full start-up exists, the program loads the default cartography
// into a document and shows its layers with their unit counts.
#include "shell/ProgramEntry.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "document/Globals.h"
#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "shell/ZonewrightApp.h"

namespace {

class CartographyOverviewApp : public wxApp {
 public:
  bool OnInit() override {
    g_LevelNames.Reset();
    theApp.InitFolders();
    doc_ = std::make_unique<CZonewrightDoc>();
    view_ = std::make_unique<CZonewrightView>();
    view_->SetDocument(doc_.get());
    g_pDoc = doc_.get();
    g_pView = view_.get();
    view_->InitMapDocument();

    auto* frame = new wxFrame(nullptr, wxID_ANY, zw::FromCp1252(theApp.ProductName),
                              wxDefaultPosition, wxSize(640, 360));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn("Layer", wxLIST_FORMAT_LEFT, 220);
    list->AppendColumn("Display name", wxLIST_FORMAT_LEFT, 140);
    list->AppendColumn("Units", wxLIST_FORMAT_RIGHT, 100);
    list->AppendColumn("Shown", wxLIST_FORMAT_LEFT, 80);
    for (int layer = 1; layer <= doc_->LayerCount; ++layer) {
      if (!doc_->LayerLoaded[layer]) continue;
      int first = view_->FirstUnit[layer];
      int next = doc_->UnitCount + 1;
      for (int l = layer + 1; l <= doc_->LayerCount; ++l)
        if (view_->FirstUnit[l] > 0) { next = view_->FirstUnit[l]; break; }
      const LayerRecord& rec = doc_->Layers[layer];
      long row = list->InsertItem(list->GetItemCount(), zw::FromCp1252(zw::FieldText(rec.Name, sizeof rec.Name)));
      list->SetItem(row, 1, zw::FromCp1252(zw::FieldText(rec.DisplayName, sizeof rec.DisplayName)));
      list->SetItem(row, 2, wxString::Format("%d", first > 0 ? next - first : 0));
      list->SetItem(row, 3, (rec.Flags & LAYER_DISPLAYED) ? "Yes" : "No");
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->CreateStatusBar();
    frame->SetStatusText(wxString::Format("%d map units in %d layers", doc_->UnitCount, doc_->LayerCount));
    frame->Show();
    return true;
  }

  int OnExit() override {
    g_pDoc = nullptr;
    g_pView = nullptr;
    view_.reset();
    doc_.reset();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<CZonewrightDoc> doc_;
  std::unique_ptr<CZonewrightView> view_;
};

}  // namespace

int RunZonewright(int argc, char** argv) {
  wxApp::SetInstance(new CartographyOverviewApp);
  return wxEntry(argc, argv);
}
