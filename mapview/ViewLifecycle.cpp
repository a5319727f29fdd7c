// The view's window, its first update and the opening sequence that the
// open-document timer runs, the view's timers, the filtering of input before
// the view's handlers see it, and the cursor over the map.
#include "mapview/ViewLifecycle.h"
#include "resources/StatusTexts.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ZonewrightView.h"
#include "platform/gui/DialogPlacement.h"
#include "resources/StringTable.h"
#include "mapview/ViewGlobals.h"
#include "document/ProgramContext.h"

namespace {
constexpr uint32_t kToolQuery = 32773;

// The Layers tab orders the layers when it fills its tree. While that tab
// leaves a document without any order, the loaded layers are drawn in slot
// order with the alignment layer at the bottom, as the tree would order
// them. True when an order was made.
bool FillEmptyDrawOrder(CZonewrightDoc& doc, int alignmentLayer) {
  for (int k = 0; k < kLayerSlots; ++k)
    if (doc.DrawOrder[k] != -1) return false;
  int slot = 0;
  const bool hasAlignment = alignmentLayer >= 0 && alignmentLayer < kLayerSlots && doc.LayerLoaded[alignmentLayer];
  if (hasAlignment) {
    doc.DrawOrder[slot++] = alignmentLayer;
    doc.Layers[alignmentLayer].Flags |= LAYER_DISPLAYED;
  }
  for (int layer = 0; layer < kLayerSlots; ++layer)
    if (doc.LayerLoaded[layer] && layer != alignmentLayer) doc.DrawOrder[slot++] = layer;
  return slot > 0;
}
}  // namespace

std::string DocumentTitleFromPath(std::string_view path) {
  size_t cut = path.find_last_of("/:\\");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  return std::string(name.substr(0, name.find('.')));
}

bool CZonewrightView::Create(wxWindow* parent) {
  if (!wxScrolledCanvas::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  BindLifecycleEvents();
  // Each concern binds its own events here, one line each.
  // --- concern bindings begin ---
  BindRenderEvents();
  BindNavigationEvents();
  BindUndoEvents();
  BindMouseEvents();
  BindDragDropEvents();
  BindCommandEvents();
  BindContextMenuEvents();
  BindQueryResults();
  // --- concern bindings end ---
  // The program's pickers open over the map.
  zw::SetDialogCentreWindow(this);
  return true;
}

void CZonewrightView::BindLifecycleEvents() {
  // Until the render pass draws the map, the view shows its empty background.
  Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
  });
  Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { OnViewTimer(event.GetId()); });
  Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
    if (!MapReady) {
      event.SetCursor(wxCursor(wxCURSOR_ARROW));
      return;
    }
    ViewCursorChoice choice = ChooseViewCursor(CurrentTool, ResumeTool, Flags, HitKind, HandleIndex);
    if (choice.kind != ViewCursorChoice::Keep) event.SetCursor(CursorFor(choice));
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    keysDown_.clear();
    event.Skip();
  });
}

namespace {
// The status bar's text when nothing runs (a single blank), put back once a
// load has left its last progress text there.
constexpr unsigned kIdleStatusText = 57345;
}  // namespace

void CZonewrightView::OnInitialUpdate(const ViewOpenRequest& request) {
  g_pView = this;
  g_pDoc = GetDocument();
  // The map sets its own scroll scale on its first drawing.
  if (GetHandle()) SetScrollbars(0, 0, 0, 0);
  // The frame and the empty view are painted before anything loads.
  Around().PaintFrameNow();
  // The empty document of the start-up never loads anything.
  if (!request.started) return;
  wizardOpening_ = request.wizardRunning;
  if (request.newDocument) {
    SetUpNewDocument();
    if (g_pDoc && FillEmptyDrawOrder(*g_pDoc, AlignmentLayer) && MapReady)
      RequestRedraw(static_cast<const RectL*>(nullptr), true);
    SetStatusText(kIdleStatusText);
  } else {
    if (g_pDoc) g_pDoc->Title = DocumentTitleFromPath(request.openPath);
    StartTimer(IDT_OPEN_DOCUMENT, 500);
  }
  Around().ShowLayersTab();
}

void CZonewrightView::RunLoadSequence() {
  CZonewrightDoc* doc = GetDocument();
  if (!doc) return;
  auto fail = [this, doc] {
    // Nothing of the file is kept: a later Save must not write over it.
    doc->Title = zw::LoadString(165);
    Program().DocPath.clear();
    SetStatusText(kIdleStatusText);
    Around().FocusFrame();
  };
  if (!InitMapDocument()) {
    fail();
    return;
  }
  doc->Notify(&IDocumentListener::TreeRebuilt);
  // The reader replays the journal and takes the stored view state.
  const bool hasFile = !Program().DocPath.empty();
  if (hasFile && !doc->ReadDocumentFile(Program().DocPath)) {
    fail();
    return;
  }
  Around().FillLayerTree(false);
  Around().ResetFindPage();
  FillEmptyDrawOrder(*doc, AlignmentLayer);
  // Brings the geometry to the stored projection; nothing when it matches.
  ReprojectDocument();
  SetTool(kToolQuery);
  HideInaccessibleItems();
  // A stored zoom and centre stay; only the extent is computed afresh.
  ZoomToFullExtent(!hasFile);
  doc->SetModifiedFlag(false);
  SetStatusText(kIdleStatusText);
  if (!wizardOpening_) {
    MapReady = 1;
    RequestRedraw(static_cast<const RectL*>(nullptr), true);
  }
  Around().FocusFrame();
}

// --- timers -------------------------------------------------------------------

void CZonewrightView::StartTimer(int id, int milliseconds) {
  auto& timer = timers_[id];
  if (!timer) timer = std::make_unique<wxTimer>(this, id);
  timer->Start(milliseconds);
}

void CZonewrightView::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it != timers_.end() && it->second) it->second->Stop();
}

bool CZonewrightView::IsTimerRunning(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second && it->second->IsRunning();
}

void CZonewrightView::SetTimerHandler(int id, std::function<void()> handler) {
  timerHandlers_[id] = std::move(handler);
}

void CZonewrightView::OnViewTimer(int id) {
  auto handler = timerHandlers_.find(id);
  bool hasHandler = handler != timerHandlers_.end() && handler->second;
  if (id == IDT_REDRAW_QUEUE) {
    // The queue drains once a map is ready; without a map nothing will ever
    // drain it, so the timer must not run on.
    if (!MapReady || !GetDocument() || !hasHandler) {
      KillTimer(id);
      return;
    }
    handler->second();
    return;
  }
  KillTimer(id);
  if (id == IDT_OPEN_DOCUMENT) {
    RunLoadSequence();
  } else if (hasHandler) {
    handler->second();
  } else if (id == IDT_REPAINT_AFTER_PRINT && GetHandle()) {
    Refresh(true);
    Update();
  }
}

// --- input filtering ------------------------------------------------------------

bool CZonewrightView::DisplayLeftButtonHeld() { return wxGetMouseState().LeftIsDown(); }
bool (*CZonewrightView::LeftButtonHeld)() = &CZonewrightView::DisplayLeftButtonHeld;

bool CZonewrightView::TryBefore(wxEvent& event) {
  if (IsBeingDeleted()) return true;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_MOTION) {
    // A release outside the window never reached the view: end the gesture
    // now; the move itself goes on.
    if ((Flags & VF_BUTTON_DOWN) && !LeftButtonHeld()) {
      auto& move = static_cast<wxMouseEvent&>(event);
      wxMouseEvent up(wxEVT_LEFT_UP);
      up.SetPosition(move.GetPosition());
      up.SetEventObject(this);
      up.SetId(GetId());
      up.m_controlDown = move.m_controlDown;
      up.m_shiftDown = move.m_shiftDown;
      up.m_altDown = move.m_altDown;
      ProcessWindowEvent(up);
    }
  } else if (type == wxEVT_KEY_DOWN) {
    // Held keys act once: a repeated press is dropped.
    int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
    if (std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end()) return true;
    keysDown_.push_back(key);
  } else if (type == wxEVT_KEY_UP) {
    int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
    keysDown_.erase(std::remove(keysDown_.begin(), keysDown_.end(), key), keysDown_.end());
  } else if (type == wxEVT_LEFT_UP) {
    // A release without a press on the map is not the view's.
    if (!(Flags & VF_BUTTON_DOWN)) return true;
  }
  return wxScrolledCanvas::TryBefore(event);
}
