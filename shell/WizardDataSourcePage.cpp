/*
 * Runs the page that links a table and pairs one of its columns with one map layer. DoModal()
 * opens the page, runs it and then stores the choices, whichever button ended it. Browsing and
 * stepping through records both end in ListLink(), which rebuilds the shared settings and the
 * field list from the current link. The connecting line is no control: each paint works it out
 * anew from the lists' selections and scroll positions, so a change only has to cause a repaint.
 * The page owns and replaces the shared link and settings, and closes the link on leaving but
 * keeps the object for the next opening.
 */
#include "shell/WizardDataSourcePage.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

#include "datasources/DataLink.h"
#include "document/Records.h"
#include "platform/StatusServices.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "platform/gui/DialogBitmaps.h"
#include "platform/gui/ModalDialog.h"
#include "platform/gui/TransparentBitmap.h"
#include "resources/StatusTexts.h"
#include "shell/WizardData.h"
#include "shell/WizardPageSupport.h"
#include "shell/WizardTextList.h"
#include "shell/ZonewrightApp.h"

namespace {

constexpr uint32_t kPictureBackground = 214 | 214 << 8 | 206u << 16;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kTitleBitmap = 282;
constexpr int kFieldEndBitmap = 280;
constexpr int kLayerEndBitmap = 281;
constexpr int kPreviousBitmap = 330;
constexpr int kNextBitmap = 331;
// The result of FetchNext() that ends reading; any other result is counted as a record here.
constexpr int kEndOfRecords = 100;

// The fallback keeps a usable size for the layout when the bitmap cannot be had.
wxSize BitmapSize(int id, wxSize fallback) {
  const wxBitmap& bitmap = zw::DialogBitmap(id);
  return bitmap.IsOk() ? bitmap.GetSize() : fallback;
}

wxString ValueText(const LinkValue& value) {
  // A negative length marks a value with no text to show.
  if (value.length < 0) return wxString();
  // The stated length may exceed what the buffer holds, so it is cut to the buffer less one byte:
  // with a buffer of 10, a length of 25 reads at most 9. strnlen() then stops at an earlier zero
  // byte.
  const size_t length = std::min<size_t>(static_cast<size_t>(value.length), sizeof value.text - 1);
  return zw::FromCp1252(std::string(value.text, strnlen(value.text, length)));
}

}  // namespace

CWizardDataSourcePage::CWizardDataSourcePage(wxWindow* parent, wxWindow* centreOn)
    : wxDialog(parent, wxID_ANY, "Select Data Source", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      centreOn_(centreOn) {
  picture_ = zw::LoadWizardPicture("datalink.bmp");
  BuildControls();
  SetEscapeId(ID_CANCEL);
  Bind(wxEVT_PAINT, &CWizardDataSourcePage::OnPaint, this);
  // Idle time compares the top rows as well, which catches scrolling that none of the events bound
  // in BuildControls() reports.
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    CheckTopRows();
    event.Skip();
  });
}

void CWizardDataSourcePage::BuildControls() {
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  pictureFrame_ = zw::AddPictureFrame(*this, *body, ID_PICTURE_FRAME, picture_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  zw::AddTitlePosition(*this, *column, ID_TITLE_POS, kTitleBitmap);
  auto* instruction = new wxStaticText(this, ID_INSTRUCTION, zw::PageText(269));
  instruction->Wrap(FromDIP(420));
  column->Add(instruction, 0, wxTOP, 8);

  const wxSize listSize(FromDIP(190), FromDIP(170));
  fields_ = new CWizardTextList(this, ID_FIELDS, listSize);
  layers_ = new CWizardTextList(this, ID_LAYERS, listSize);
  const int rowHeight = fields_->RowHeight();
  fieldLabel_ = new wxStaticText(this, ID_FIELD_LABEL, wxString(), wxDefaultPosition, wxSize(listSize.x, -1),
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  auto* layerLabel = new wxStaticText(this, ID_LAYER_LABEL, zw::PageText(345));

  const wxSize markerSize = BitmapSize(kFieldEndBitmap, ConvertDialogToPixels(wxSize(11, 5)));
  // These two texts stay empty. They only hold a place in the layout, and the painting code reads
  // their rectangles to know where the line begins and ends.
  fieldMarkerPos_ = new wxStaticText(this, ID_FIELD_MARKER, wxString(), wxDefaultPosition, markerSize);
  layerMarkerPos_ = new wxStaticText(this, ID_LAYER_MARKER, wxString(), wxDefaultPosition, markerSize);
  fieldMarkerPos_->SetMinSize(markerSize);
  layerMarkerPos_->SetMinSize(markerSize);

  // Each list has a row's height free above and below it: the line's ends
  // point there when the chosen row is scrolled out of view.
  auto* fieldColumn = new wxBoxSizer(wxVERTICAL);
  fieldColumn->Add(fieldLabel_);
  fieldColumn->AddSpacer(rowHeight);
  fieldColumn->Add(fields_);
  fieldColumn->AddSpacer(rowHeight);
  auto* arrows = new wxBoxSizer(wxHORIZONTAL);
  arrows->Add(MakeRecordArrow(ID_PREVIOUS_RECORD, kPreviousBitmap), 0, wxRIGHT, 6);
  arrows->Add(MakeRecordArrow(ID_NEXT_RECORD, kNextBitmap));
  fieldColumn->Add(arrows, 0, wxALIGN_CENTER_HORIZONTAL);
  auto* layerColumn = new wxBoxSizer(wxVERTICAL);
  layerColumn->Add(layerLabel);
  layerColumn->AddSpacer(rowHeight);
  layerColumn->Add(layers_);

  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  lists->Add(fieldColumn);
  // OpenPage() hides the markers. Without the reserve flag the sizer would drop them, and their
  // rectangles would no longer follow the layout.
  lists->Add(fieldMarkerPos_, 0, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  lists->AddSpacer(FromDIP(40));
  lists->Add(layerMarkerPos_, 0, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  lists->Add(layerColumn);
  column->Add(lists, 0, wxTOP, 12);
  column->Add(new wxButton(this, ID_BROWSE, "Browse..."), 0, wxTOP, 8);
  body->Add(column, 1, wxEXPAND | wxRIGHT, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  back_ = new wxButton(this, ID_BACK, "< Back");
  next_ = new wxButton(this, ID_NEXT, "Next >");
  finish_ = new wxButton(this, ID_FINISH, "Finish");
  auto* cancel = new wxButton(this, ID_CANCEL, "Cancel");
  buttons->AddStretchSpacer();
  // The reserved space keeps the other buttons in place when LayOutButtons() hides one.
  buttons->Add(back_, 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  buttons->Add(next_, 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  buttons->Add(finish_, 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  buttons->Add(cancel, 0, wxLEFT, 10);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(body, 1, wxEXPAND);
  top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  for (int id : {ID_BACK, ID_NEXT, ID_FINISH, ID_CANCEL})
    Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { zw::EndWizardPage(*this, id); }, id);
  for (CWizardTextList* list : {fields_, layers_}) {
    // The line belongs to the page and not to the lists, so a new selection has to repaint the
    // page.
    list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Refresh(); });
    // The top row changes after the list has handled these.
    auto later = [this](auto& event) {
      // Skip() lets the list scroll, and CallAfter() puts the check off until this event is done;
      // a check made here would still see the old top row.
      event.Skip();
      CallAfter([this] { CheckTopRows(); });
    };
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
      list->Bind(type, later);
    // Wheel and key events have classes of their own and so cannot join the loop over scroll
    // events; the lambda takes its event as auto to serve all three.
    list->Bind(wxEVT_MOUSEWHEEL, later);
    list->Bind(wxEVT_KEY_DOWN, later);
  }
}

wxPanel* CWizardDataSourcePage::MakeRecordArrow(int id, int bitmapId) {
  // Four pixels more than the bitmap, which leaves the 2-pixel margin used when it is drawn.
  const wxSize size = BitmapSize(bitmapId, wxSize(16, 16)) + wxSize(4, 4);
  auto* arrow = new wxPanel(this, id, wxDefaultPosition, size);
  arrow->SetMinSize(size);
  arrow->Bind(wxEVT_PAINT, [arrow, bitmapId](wxPaintEvent&) {
    wxPaintDC dc(arrow);
    DrawTransparentBitmap(dc, bitmapId, 2, 2, kWhite);
  });
  // Acts on the press of the button, not on its release.
  arrow->Bind(wxEVT_LEFT_DOWN, [this, id](wxMouseEvent&) { id == ID_NEXT_RECORD ? NextRecord() : PreviousRecord(); });
  return arrow;
}

// With g_DataSourceOnly set, only Next and Cancel show. Otherwise Back and Finish show too, and
// Next is left out for METHOD_FROM_SCRATCH, where Finish becomes the default button.
void CWizardDataSourcePage::LayOutButtons() {
  back_->Show(!g_DataSourceOnly);
  finish_->Show(!g_DataSourceOnly);
  next_->Show(g_DataSourceOnly || g_WizardMethod != METHOD_FROM_SCRATCH);
  (next_->IsShown() ? next_ : finish_)->SetDefault();
  Layout();
}

void CWizardDataSourcePage::FillLayerList() {
  layers_->ClearRows();
  // Only containment layers are listed, so a row number is not a slot. Each row carries its slot
  // as data: if slots 1 and 3 qualify, row 1 holds slot 3, and LeavePage() stores that 3.
  for (const WizardLayer& layer : ReadWizardLayers(theApp.AppDir))
    if (layer.flags & LAYER_CONTAINMENT) layers_->Append(zw::FromCp1252(layer.displayName), layer.slot);
  // Stays disabled until ListLink() has a table to pair the layers with.
  layers_->Enable(false);
  if (LayerSel < 0) LayerSel = 0;
}

void CWizardDataSourcePage::OpenPage() {
  zw::WaitCursor wait;
  CentreDialogOver(*this, centreOn_);
  LayOutButtons();
  FillLayerList();
  fields_->ClearRows();
  fieldMarker_ = layerMarker_ = wxRect();
  // A link left from an earlier visit was closed by LeavePage(), so it is opened again here.
  // RecordIndex is still set, and ListLink() goes back to the same record.
  if (g_pAlignLinkSettings && g_pAlignLink && g_pAlignLink->Open()) {
    ListLink();
  } else {
    fieldLabel_->SetLabel(wxString());
    next_->Enable(false);
  }
  // Hidden but still needed: the painting code takes its positions from these controls'
  // rectangles. LayOutButtons() has done the layout by now.
  for (int id : {ID_TITLE_POS, ID_FIELD_MARKER, ID_LAYER_MARKER, ID_PICTURE_FRAME}) FindWindow(id)->Hide();
}

int CWizardDataSourcePage::DoModal() {
  OpenPage();
  const int result = zw::RunWizardPage(*this);
  LeavePage();
  return result;
}

// Runs after Cancel too. The link is closed but not deleted, because the shared pointer is used
// again by the next OpenPage().
void CWizardDataSourcePage::LeavePage() {
  FieldSel = fields_->GetSelection();
  LayerSel = layers_->GetSelection();
  if (g_pAlignLinkSettings) {
    // The field list has one row per column in column order, so the row number is the column
    // number, and -1 means none.
    g_pAlignLinkSettings->LinkField = static_cast<int16_t>(FieldSel);
    g_pAlignLinkSettings->MapLayer = static_cast<int16_t>(LayerSel >= 0 ? layers_->Data(LayerSel) : -1);
  }
  if (g_pAlignLink) g_pAlignLink->Close();
  listFont_ = wxFont();
}

void CWizardDataSourcePage::Browse() {
  // The new link is prepared apart from the shared one, so a choice that is called off destroys
  // only the new object.
  auto link = std::make_unique<CDataLink>();
  if (!link->ChooseSource()) return;  // the earlier link, list and settings stay
  if (g_pAlignLink) g_pAlignLink->Close();
  delete g_pAlignLink;
  // Ownership passes to the global pointer. ListLink() reads from the link with no Open() of its
  // own, so it relies on ChooseSource() leaving it ready.
  g_pAlignLink = link.release();
  FieldSel = 0;
  // A new table starts with its field names, not with a record.
  RecordIndex = -1;
  ListLink();
}

// Needs a link that is present and open. It keeps FieldSel and RecordIndex as requests and
// corrects them to what the table really has.
void CWizardDataSourcePage::ListLink() {
  zw::WaitCursor wait;
  SetStatusText(292u);
  CDataLink& link = *g_pAlignLink;
  fieldLabel_->SetLabel(zw::PageText(266, link.FileName));

  delete g_pAlignLinkSettings;
  // Fresh settings have LinkField and MapLayer at -1; the real choices go in only when LeavePage()
  // runs.
  g_pAlignLinkSettings = new DataLinkSettings;
  g_pAlignLinkSettings->SourceType = link.SourceType;
  g_pAlignLinkSettings->FileName = link.FileName;
  g_pAlignLinkSettings->FileTitle = link.FileTitle;
  g_pAlignLinkSettings->Table = link.Table;
  g_pAlignLinkSettings->Path = link.Path;

  fields_->ClearRows();
  // Only records the link holds are shown: past its end the last one is.
  link.Rewind();
  // Counts the records up to the wanted one. With 3 records and RecordIndex 5 it stops at 3, and
  // RecordIndex becomes 2. An empty table ends at -1, the field names, and a RecordIndex of -1
  // fetches nothing.
  int reached = 0;
  while (reached <= RecordIndex && link.FetchNext() != kEndOfRecords) ++reached;
  if (reached <= RecordIndex) {
    RecordIndex = reached - 1;
    // The count ran off the end, so the link is read again from the start to stand on the last
    // record.
    link.Rewind();
    for (int k = 0; k <= RecordIndex; ++k) link.FetchNext();
  }

  if (!listFont_.IsOk()) {
    listFont_ = fields_->GetFont();
    fields_->SetFont(listFont_);
  }
  // Without a current record or a value array the rows show the column names instead.
  const bool values = RecordIndex >= 0 && link.Values;
  for (int c = 0; c < link.ColumnCount && link.Columns; ++c)
    fields_->Append(values ? ValueText(link.Values[c]) : zw::FromCp1252(link.Columns[c].name));
  FieldExtent = fields_->WidestText() + 4;
  // Without a field there is nothing to pair, so Next stays off.
  next_->Enable(fields_->Count() > 0);

  layers_->Enable(true);
  if (layers_->Count() > 0 && layers_->GetSelection() < 0) layers_->SetSelection(0);
  // A kept row may lie beyond a narrower table: row 7 with 4 columns becomes row 3, and -1 becomes
  // 0.
  if (fields_->Count() > 0) fields_->SetSelection(std::clamp(FieldSel, 0, static_cast<int>(fields_->Count()) - 1));
  if (layers_->Count() > 0) layers_->SetSelection(std::clamp(LayerSel, 0, static_cast<int>(layers_->Count()) - 1));
  Refresh();
  SetStatusText(std::string());
}

void CWizardDataSourcePage::NextRecord() {
  if (fields_->Count() == 0 || !g_pAlignLink) return;
  // The link stands on the record shown (or before the first).
  if (g_pAlignLink->FetchNext() == kEndOfRecords) return;
  // Saved first, because ListLink() clears the list and with it the selection.
  FieldSel = fields_->GetSelection();
  ++RecordIndex;
  ListLink();
}

void CWizardDataSourcePage::PreviousRecord() {
  if (fields_->Count() == 0 || !g_pAlignLink || RecordIndex < 0) return;
  FieldSel = fields_->GetSelection();
  // From record 0 this goes to -1, back to the field names; a further press does nothing.
  --RecordIndex;
  ListLink();
}

// Needs a selected row: a selection of -1 counts as a row above the top.
wxRect CWizardDataSourcePage::RowInPage(const CWizardTextList& list) const {
  const int row = list.GetSelection();
  const int height = list.RowHeight();
  // Rows are measured from the client area, which lies inside the border, so its top is converted
  // by way of screen coordinates.
  const wxPoint clientTop = ScreenToClient(list.ClientToScreen(wxPoint(0, 0)));
  const int clientHeight = list.GetClientSize().y;
  const wxRect outer = list.GetRect();
  const int top = static_cast<int>(list.GetVisibleRowsBegin());
  // With rows 18 high and row 2 on top, row 5 starts 54 pixels below the client area's top.
  const int y = clientTop.y + (row - top) * height;
  if (row < top) return wxRect(outer.x, outer.y - height, outer.width, height);
  // A row only partly visible at the bottom counts as out of view, and its place is the strip just
  // under the list.
  if (y + height > clientTop.y + clientHeight) return wxRect(outer.x, outer.GetBottom() + 1, outer.width, height);
  return wxRect(outer.x, y, outer.width, height);
}

void CWizardDataSourcePage::PlaceMarkers() {
  // Cleared first, so that an empty rectangle tells DrawPage() that this end is not to be drawn.
  fieldMarker_ = layerMarker_ = wxRect();
  if (fields_->Count() == 0) return;
  if (fields_->GetSelection() < 0) fields_->SetSelection(0);
  if (layers_->Count() > 0 && layers_->GetSelection() < 0) layers_->SetSelection(0);
  // The marker's top is 3 pixels above the row's middle, its bottom 4 below.
  auto place = [](wxRect marker, const wxRect& row) {
    marker.y = row.y + row.height / 2 - 3;
    marker.height = 7;
    return marker;
  };
  fieldMarker_ = place(fieldMarkerPos_->GetRect(), RowInPage(*fields_));
  if (layers_->Count() > 0) layerMarker_ = place(layerMarkerPos_->GetRect(), RowInPage(*layers_));
}

wxRect CWizardDataSourcePage::LineBand() const {
  const wxRect list = fields_->GetRect();
  const int height = fields_->RowHeight();
  const wxRect field = fieldMarkerPos_->GetRect(), layer = layerMarkerPos_->GetRect();
  // Reaches one row above and below the lists, as far as RowInPage() can place a row, so that
  // erasing and refreshing cover every position of the line.
  return wxRect(wxPoint(field.x, list.y - height), wxPoint(layer.GetRight(), list.GetBottom() + height));
}

void CWizardDataSourcePage::CheckTopRows() {
  const int fieldTop = static_cast<int>(fields_->GetVisibleRowsBegin());
  const int layerTop = static_cast<int>(layers_->GetVisibleRowsBegin());
  // Runs at each idle moment, so it must stop here when nothing has moved, or the page would
  // repaint without end.
  if (fieldTop == lastFieldTop_ && layerTop == lastLayerTop_) return;
  lastFieldTop_ = fieldTop;
  lastLayerTop_ = layerTop;
  RefreshRect(LineBand());
}

void CWizardDataSourcePage::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawPage(dc);
}

void CWizardDataSourcePage::DrawPage(wxDC& dc) {
  const wxRect frame = pictureFrame_->GetRect();
  zw::DrawWizardPicture(dc, picture_, frame.x, frame.y, kPictureBackground);
  const wxRect title = FindWindow(ID_TITLE_POS)->GetRect();
  const wxSize titleSize = BitmapSize(kTitleBitmap, wxSize(0, 0));
  DrawTransparentBitmap(dc, kTitleBitmap, title.x + (title.width - titleSize.x) / 2, title.y, kWhite);

  // Must come before the tests below, which rely on the marker rectangles it sets.
  PlaceMarkers();
  if (fieldMarker_.IsEmpty()) return;
  const wxRect band = LineBand();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(GetBackgroundColour()));
  // Wipes the earlier line and its ends before the new ones are drawn.
  dc.DrawRectangle(band);
  if (layerMarker_.IsEmpty()) return;
  dc.SetPen(*wxBLACK_PEN);
  // The 3 undoes the offset from PlaceMarkers(), which puts the line on the row's middle: a row at
  // y 100 and 18 high has its marker at 106 and the line at 109.
  dc.DrawLine(fieldMarker_.GetRight(), fieldMarker_.y + 3, layerMarker_.x, layerMarker_.y + 3);
  DrawTransparentBitmap(dc, kFieldEndBitmap, fieldMarker_.x, fieldMarker_.y, kWhite);
  DrawTransparentBitmap(dc, kLayerEndBitmap, layerMarker_.x, layerMarker_.y, kWhite);
}
