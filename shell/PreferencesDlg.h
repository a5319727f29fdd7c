// Preferences: the General page (the program's settings) and the Document
// page (the open view and document) under one row of tabs. OK applies and
// stores everything; Cancel changes nothing.
#pragma once

#include <wx/dialog.h>

class wxNotebook;
class CDocumentPrefsPage;
class CGeneralPrefsPage;
class CLayersPage;
class CZonewrightDoc;
class CZonewrightView;

class CPreferencesDlg : public wxDialog {
 public:
  enum : int { ID_TABS = 1257 };

  // The pages read their values here; `view` may be null (no map open).
  // A new alignment layer is chosen through the Layers tab's `layers`.
  CPreferencesDlg(wxWindow* parent, CZonewrightView* view, CZonewrightDoc* doc, CLayersPage* layers);

  void OnInitDialog();
  void OnSelChangeTab(int tab);
  // Applies and stores; false when a value was refused and the dialog stays.
  bool OnOK();
  int DoModal();

  CGeneralPrefsPage* GeneralPage() const { return general_; }
  CDocumentPrefsPage* DocumentPage() const { return document_; }
  wxNotebook* Tabs() const { return tabs_; }

  // Set by OK when the picture changes: the view must be drawn again.
  bool Changed = false;

 private:
  CZonewrightView* view_ = nullptr;
  CZonewrightDoc* doc_ = nullptr;
  CLayersPage* layers_ = nullptr;
  wxNotebook* tabs_ = nullptr;
  CGeneralPrefsPage* general_ = nullptr;
  CDocumentPrefsPage* document_ = nullptr;
};
