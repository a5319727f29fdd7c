// The About box: the product, its version and notices, the logo, and the
// web address as a link; its buttons open Loaded Modules and System
// Information.
#pragma once

#include <wx/cursor.h>
#include <wx/dialog.h>

#include <string>

#include "platform/gui/ImageObject.h"

class wxStaticText;

class CAboutDlg : public wxDialog {
 public:
  enum : int {
    ID_PRODUCT = 1101,
    ID_VERSION = 1102,
    ID_COPYRIGHT = 1317,
    ID_WARNING = 1318,
    ID_ONLINE_LABEL = 1139,
    ID_MORE_INFO = 1134,
    ID_SYSTEM_INFO = 1135,
  };

  explicit CAboutDlg(wxWindow* parent);

  void OnInitDialog();
  int DoModal();

  // The link's rectangle in client coordinates (empty until first painted)
  // and whether the pointer lies inside it.
  wxRect LinkRect() const { return linkRect_; }
  bool Hovering() const { return hover_; }
  // The cursors over the link and elsewhere.
  const wxCursor& HandCursor() const { return hand_; }
  const wxCursor& ArrowCursor() const { return arrow_; }
  // The link's text and where it is drawn.
  std::string WebAddress;
  wxPoint LinkOrigin() const;
  wxFont LinkFont() const;

  std::string ProductText, VersionText, CopyrightText, WarningText;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnSetCursor(wxSetCursorEvent& event);
  // The rectangle the link takes, from its font and place.
  wxRect MeasureLink();

  BTCImageData logo_;
  wxStaticText* online_ = nullptr;
  wxRect linkRect_;
  bool hover_ = false;
  wxCursor hand_{wxCURSOR_HAND};
  wxCursor arrow_{wxCURSOR_ARROW};
};
