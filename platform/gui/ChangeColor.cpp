/*
 * Seeds the toolkit's colour dialog with a COLORREF and converts the choice back to one on
 * request.
 */
#include "platform/gui/ChangeColor.h"

#include "platform/gui/ColourRef.h"
#include "platform/gui/DialogPlacement.h"

namespace {
wxColourData SolidData(COLORREF initial) {
  wxColourData data;
  data.SetChooseFull(false);
  data.SetChooseAlpha(false);
  data.SetColour(zw::ColourOf(initial));
  return data;
}
}  // namespace

CChangeColor::CChangeColor(COLORREF initial, uint32_t /*flags*/, wxWindow* parent) {
  wxColourData data = SolidData(initial);
  Create(parent, &data);
}

int CChangeColor::ShowModal() {
  // Must outlive the modal loop below, because its timer re-centres the dialog while that loop
  // runs.
  const zw::NativeDialogPlacer placer(*this);
  return wxColourDialog::ShowModal();
}

COLORREF CChangeColor::GetColor() { return zw::ColorRefOf(GetColourData().GetColour()); }
