// A colour to click on: the colour in a sunken frame, captioned with the
// invitation to pick another in the complementary colour.
#pragma once

#include "platform/TextStyle.h"
#include "platform/gui/OwnerDrawnButton.h"

class CColorSwatchButton : public COwnerDrawnButton {
 public:
  using COwnerDrawnButton::COwnerDrawnButton;

  void Draw(wxDC& dc, const wxSize& size) const override;

  COLORREF Color = 0;
};
