// The dialogs of an annotation: a note's Text dialog, a pushpin's Pushpin
// dialog and a shape's Symbol Style dialog. What is confirmed becomes the
// template the next annotation of its kind starts from.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "document/Globals.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/PushpinDlg.h"
#include "mapview/SymbolStyleDlg.h"
#include "mapview/TextDlg.h"
#include "mapview/ShapeTemplate.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"

namespace {

constexpr int16_t kPastedImagePen = 11030;
constexpr char kSoftBreak = 7;

// A view without a window handle gives the dialogs no parent.
wxWindow* DialogParent(CZonewrightView& view) { return view.GetHandle() ? &view : nullptr; }

// Works for notes and pushpins alike because both records name these fields the same; the record's
// Style travels as the Flags of the TextStyle, and TakeStyle reverses that.
template <typename Record>
::TextStyle StyleOf(const Record& r) {
  return {r.Font, r.TextColour, r.BackColour, r.Style};
}

template <typename Record>
void TakeStyle(Record& r, const ::TextStyle& s) {
  r.Font = s.Font;
  r.TextColour = s.TextColour;
  r.BackColour = s.BackColour;
  r.Style = s.Flags;
}

}  // namespace

// Edits the selected note, or creates one in the first free of the 500 slots. An existing note
// keeps its map position; x and y place only a new one. With no free slot nothing opens.
void CZonewrightView::EditTextObject(wxDC* dc, int32_t x, int32_t y) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  HideHandles(dc);
  TrackKind = 0;
  float mapX = static_cast<float>(DeviceToMapX(x)), mapY = static_cast<float>(DeviceToMapY(y));
  int32_t slot = SelectedText;
  // Bit 0 of Flags marks a slot in use, so a stale selection falls through to creating a new note.
  if (slot >= 0 && slot < 500 && (doc->Texts[slot].Flags & 1u)) {
    mapX = doc->Texts[slot].X;
    mapY = doc->Texts[slot].Y;
  } else {
    slot = -1;
    for (int32_t i = 0; i < 500 && slot < 0; ++i)
      if (!(doc->Texts[i].Flags & 1u)) slot = i;
    if (slot < 0) return;
  }
  const bool isNew = !(doc->Texts[slot].Flags & 1u);
  MapText record = isNew ? doc->DefaultText : doc->Texts[slot];
  std::string text = isNew ? std::string() : doc->TextStrings[slot];
  if (isNew) {
    // The template is a full copy of the last confirmed note, so its rectangle and flags must not
    // pass to the new one.
    record.Bounds = RectL{};
    record.Flags = 0;
  }
  // Soft breaks become blanks in the text handed to the dialog; the stored string changes only on
  // confirmation.
  std::replace(text.begin(), text.end(), kSoftBreak, ' ');

  CTextDlg dlg(DialogParent(*this));
  dlg.Text = text;
  dlg.TextStyle = StyleOf(record);
  // Up to here only copies were changed, so a cancel leaves the document as it was, though the
  // handles are already hidden.
  if (dlg.DoModal() != wxID_OK) return;
  TakeStyle(record, dlg.TextStyle);
  record.X = mapX;
  record.Y = mapY;
  // Sets the in-use bit and clears bit 1, because HitTestText passes over a note that has bit 1
  // set.
  record.Flags = (record.Flags | 1u) & ~2u;
  doc->Texts[slot] = record;
  doc->TextStrings[slot] = dlg.Text;
  doc->DefaultText = record;
  RenderAnnotationsKeepingEdit();
  doc->MarkModified();
}

// Follows the same steps as EditTextObject, with PUSHPIN_IN_USE marking the taken slots.
void CZonewrightView::EditPushpin(wxDC* dc, int32_t x, int32_t y) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc) return;
  HideHandles(dc);
  TrackKind = 0;
  float mapX = static_cast<float>(DeviceToMapX(x)), mapY = static_cast<float>(DeviceToMapY(y));
  int32_t slot = SelectedPushpin;
  if (slot >= 0 && slot < 500 && (doc->Pushpins[slot].Flags & PUSHPIN_IN_USE)) {
    mapX = doc->Pushpins[slot].X;
    mapY = doc->Pushpins[slot].Y;
  } else {
    slot = -1;
    for (int32_t i = 0; i < 500 && slot < 0; ++i)
      if (!(doc->Pushpins[i].Flags & PUSHPIN_IN_USE)) slot = i;
    if (slot < 0) return;
  }
  const bool isNew = !(doc->Pushpins[slot].Flags & PUSHPIN_IN_USE);
  MapPushpin record = isNew ? doc->DefaultPushpin : doc->Pushpins[slot];
  // Flags are deliberately left alone here: the symbol code and the label setting of the template
  // become the dialog's starting values.
  if (isNew) {
    record.Bounds = RectL{};
    std::memset(record.Label, 0, sizeof record.Label);
  }

  CPushpinDlg dlg(DialogParent(*this));
  dlg.Label = zw::FieldText(record.Label, sizeof record.Label);
  dlg.LabelStyle = StyleOf(record);
  dlg.DisplayLabel = (record.Flags & PUSHPIN_LABEL_SHOWN) ? 1 : 0;
  dlg.SymbolChar = static_cast<int32_t>(record.Flags & PUSHPIN_SYMBOL_MASK);
  dlg.SymbolColor = record.SymbolColour;
  if (dlg.DoModal() != wxID_OK) return;
  TakeStyle(record, dlg.LabelStyle);
  std::memset(record.Label, 0, sizeof record.Label);
  // Copies at most one byte less than the field into zeroed memory, so a longer label is cut and a
  // NUL always remains.
  std::memcpy(record.Label, dlg.Label.data(), std::min(dlg.Label.size(), sizeof record.Label - 1));
  // The old symbol code must go before the new one is merged in: 65 combined with 66 would
  // otherwise give 67.
  record.Flags &= ~(PUSHPIN_SYMBOL_MASK | PUSHPIN_LABEL_SHOWN | PUSHPIN_DELETED);
  record.Flags |= PUSHPIN_IN_USE | (static_cast<uint32_t>(dlg.SymbolChar) & PUSHPIN_SYMBOL_MASK);
  if (dlg.DisplayLabel) record.Flags |= PUSHPIN_LABEL_SHOWN;
  record.SymbolColour = dlg.SymbolColor;
  record.X = mapX;
  record.Y = mapY;
  doc->Pushpins[slot] = record;
  doc->DefaultPushpin = record;
  RenderAnnotationsKeepingEdit();
  doc->MarkModified();
}

// Changes the style of a shape in place, and only after the dialog is confirmed; its kind and
// corners stay untouched.
void CZonewrightView::EditShapeStyle(int32_t slot) {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || slot < 0 || slot >= static_cast<int32_t>(std::size(doc->Symbols))) return;
  MapSymbol& shape = doc->Symbols[slot];
  // A pasted picture has no style to edit.
  if (shape.Kind == 0 || shape.PenStyle == kPastedImagePen) return;
  SelectedShape = slot;
  CSymbolStyleDlg dlg(DialogParent(*this));
  dlg.Filled = (shape.Flags & 1u) ? 1 : 0;
  dlg.LineWidth = shape.PenWidth;
  dlg.LineStyle = shape.PenStyle;
  dlg.LineColor = shape.LineColour;
  dlg.FillColor = shape.FillColour;
  if (dlg.DoModal() != wxID_OK) return;
  shape.Flags = dlg.Filled ? (shape.Flags | 1u) : (shape.Flags & ~1u);
  shape.PenWidth = static_cast<int16_t>(dlg.LineWidth);
  shape.PenStyle = static_cast<int16_t>(dlg.LineStyle);
  shape.LineColour = dlg.LineColor;
  shape.FillColour = dlg.FillColor;
  // Templates are kept per kind of shape, so a style confirmed for one kind does not have to alter
  // that of another.
  doc->DefaultSymbols[zw::ShapeTemplateIndex(shape.Kind)] = shape;
  // Read before the handles are hidden, so that they return after the redraw only if they were
  // showing.
  const bool editing = HandlesShown;
  HideHandles(nullptr);
  RenderAnnotationsKeepingEdit();
  if (editing) ShowHandles(nullptr);
  doc->MarkModified();
}
