#include "platform/gui/ChangeColor.h"

#include "platform/gui/DialogPlacement.h"

namespace {
wxColourData SolidData(COLORREF initial) {
  wxColourData data;
  data.SetChooseFull(false);
  data.SetChooseAlpha(false);
  data.SetColour(CChangeColor::FromColorRef(initial));
  return data;
}
}  // namespace

CChangeColor::CChangeColor(COLORREF initial, uint32_t /*flags*/, wxWindow* parent) {
  wxColourData data = SolidData(initial);
  Create(parent, &data);
}

int CChangeColor::ShowModal() {
  zw::CentreNativeOverMapView(*this);
  return wxColourDialog::ShowModal();
}

COLORREF CChangeColor::GetColor() { return ToColorRef(GetColourData().GetColour()); }

COLORREF CChangeColor::ToColorRef(const wxColour& c) {
  return static_cast<COLORREF>(c.Red()) | static_cast<COLORREF>(c.Green()) << 8 | static_cast<COLORREF>(c.Blue()) << 16;
}

wxColour CChangeColor::FromColorRef(COLORREF colour) {
  return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
