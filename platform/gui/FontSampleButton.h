// The sample of a label style's font: its sample text in the style's font,
// colours and background, on white in a sunken frame.
#pragma once

#include "platform/TextStyle.h"
#include "platform/gui/OwnerDrawnButton.h"

class CFontSampleButton : public COwnerDrawnButton {
 public:
  using COwnerDrawnButton::COwnerDrawnButton;

  void Draw(wxDC& dc, const wxSize& size) const override;

  const TextStyle* Style = nullptr;  // the owner's; nothing but the frame without one
  wxString Text;
};
