// The sample of a style's colours: the word "Color" in the style's text and
// background colours and background, in a sunken frame.
#pragma once

#include "platform/TextStyle.h"
#include "platform/gui/OwnerDrawnButton.h"

class CColorSampleButton : public COwnerDrawnButton {
 public:
  using COwnerDrawnButton::COwnerDrawnButton;

  void Draw(wxDC& dc, const wxSize& size) const override;

  // The owner's: a label style, or any record holding the same four fields
  // from its font on. Only the colours and the flags are shown.
  const TextStyle* Style = nullptr;
};
