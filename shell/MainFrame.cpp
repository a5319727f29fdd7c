#include "shell/MainFrame.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

#include "document/Globals.h"
#include "document/ZonewrightDoc.h"
#include "mapview/ViewGlobals.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "shell/ZonewrightApp.h"
#include "sidepanel/SidePane.h"

namespace {

wxRect g_initialRect;

bool IsRoutable(const wxEvent& event) {
  return event.GetEventType() == wxEVT_MENU || event.GetEventType() == wxEVT_UPDATE_UI;
}

}  // namespace

CMainFrame* g_pMainFrame = nullptr;

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, zw::FromCp1252(theApp.ProductName), wxPoint(0, 0), wxSize(800, 580)) {
  g_pMainFrame = this;
  SetIcon(FrameIcon());
  BuildToolBar();
  BuildStatusBar();
  BuildMenus();

  splitter_ = new wxSplitterWindow(this, kSplitterId, wxDefaultPosition, wxDefaultSize,
                                   wxSP_LIVE_UPDATE | wxSP_3DSASH);
  splitter_->SetSashGravity(0);  // the side pane keeps its width when the frame resizes
  splitter_->SetMinimumPaneSize(40);
  sidePane_ = new CSidePane(splitter_);
  g_pSidePane = sidePane_;
  documentArea_ = new wxWindow(splitter_, wxID_ANY);
  documentArea_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
  // The side pane's width: 153 dialog units, as the bar's template.
  int sideWidth = ConvertDialogToPixels(wxSize(153, 270)).x;
  splitter_->SplitVertically(sidePane_, documentArea_, sideWidth);

  // The first paint of the side pane tells that the frame reached the screen.
  sidePane_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    painted_ = true;
    event.Skip();
  });
  Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
  Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
  // Switching to another program ends a polyline being drawn.
  Bind(wxEVT_ACTIVATE, [](wxActivateEvent& event) {
    if (g_pView) g_pView->CancelTracking();
    event.Skip();
  });
  splitter_->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CMainFrame::OnSashChanged, this);
  BindBarToggles();
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);

  if (!g_initialRect.IsEmpty()) {
    SetSize(g_initialRect);
  } else {
    // A roomy window on the desktop, centred, never larger than the screen.
    wxRect desk = wxGetClientDisplayRect();
    SetSize(std::min(1280, desk.width * 9 / 10), std::min(860, desk.height * 9 / 10));
    CentreOnScreen();
  }

  SetStatusBarHost(this);
}

CMainFrame::~CMainFrame() {
  if (progress_) DestroyProgressControl();
  SetStatusBarHost(nullptr);
  // An attached view's window goes with the frame's window tree.
  if (view_ && g_pView == view_) g_pView = nullptr;
  if (g_pSidePane == sidePane_) g_pSidePane = nullptr;
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
  if (theApp.MainFrame == this) theApp.MainFrame = nullptr;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
  // Leaving the program closes the document first; Cancel at the save
  // prompt keeps both open.
  if (g_pDoc) {
    if (event.CanVeto() && !g_pDoc->SaveModified()) {
      event.Veto();
      return;
    }
    g_pDoc->CloseDocument();
  }
  event.Skip();
}

void CMainFrame::SetInitialRect(const wxRect& rect) { g_initialRect = rect; }

void CMainFrame::BuildStatusBar() {
  wxStatusBar* bar = CreateStatusBar(5);
  wxClientDC dc(bar);
  dc.SetFont(bar->GetFont());
  auto indicator = [&](unsigned id) { return dc.GetTextExtent(zw::FromCp1252(zw::LoadString(id))).x + 12; };
  const int widths[5] = {-1, kProgressPaneWidth, indicator(59137), indicator(59138), indicator(59139)};
  bar->SetStatusWidths(5, widths);
  bar->SetStatusText(zw::FromCp1252(zw::LoadString(57345)), 0);
}

// --- the view ------------------------------------------------------------------

void CMainFrame::AttachView(CZonewrightView* view) {
  if (view_ == view) return;
  if (view_) ReleaseView();
  if (!view) return;
  if (!view->GetHandle() && !view->Create(splitter_)) return;
  if (view->GetParent() != splitter_) view->Reparent(splitter_);
  view_ = view;
  splitter_->ReplaceWindow(documentArea_, view);
  documentArea_->Hide();
  view->Show();
  RecalcSidePaneLayout();
}

void CMainFrame::ReleaseView() {
  if (!view_) return;
  splitter_->ReplaceWindow(view_, documentArea_);
  documentArea_->Show();
  view_->Hide();
  view_ = nullptr;
  RecalcSidePaneLayout();
}

void CMainFrame::DestroyView() {
  CZonewrightView* view = view_;
  if (!view) return;
  ReleaseView();
  if (g_pView == view) g_pView = nullptr;
  view->Destroy();
}

void CMainFrame::PaintNow() {
  // GTK maps, sizes and paints windows only from its event loop, and at
  // start-up none runs yet. Only paint and size events are handled here, so
  // no input reaches the program before it is ready.
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxGUIEventLoop> own;
  std::unique_ptr<wxEventLoopActivator> activate;
  if (!loop) {
    own = std::make_unique<wxGUIEventLoop>();
    activate = std::make_unique<wxEventLoopActivator>(own.get());
    loop = own.get();
  }
  wxStopWatch watch;
  while (IsShown() && !painted_ && watch.Time() < kFirstPaintWaitMs) {
    loop->YieldFor(wxEVT_CATEGORY_UI);
    if (!painted_) wxMilliSleep(2);
  }
  // What became visible with the first paint (a new view) paints too.
  for (int i = 0; i < 3; ++i) loop->YieldFor(wxEVT_CATEGORY_UI);
  Update();
}

void CMainFrame::RecalcSidePaneLayout() {
  splitter_->UpdateSize();
  RedrawPanes();
}

void CMainFrame::RedrawPanes() {
  if (wxToolBar* bar = GetToolBar()) bar->Refresh();
  sidePane_->Refresh();
  Update();
}

void CMainFrame::OnSize(wxSizeEvent& event) {
  wxSize size = GetClientSize();
  if (size.x > 0 && size.y > 0 && (size.x != LastWidth || size.y != LastHeight)) {
    if (started_ && g_pView) {
      g_pView->SnapshotsValid = 0;
      g_pView->BackBufferValid = 0;
    }
    LastWidth = size.x;
    LastHeight = size.y;
  }
  event.Skip();
}

void CMainFrame::OnSashChanged(wxSplitterEvent& event) {
  event.Skip();
  if (g_pView) {
    g_pView->SnapshotsValid = 0;
    g_pView->BackBufferValid = 0;
  }
  RecalcSidePaneLayout();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  FollowClientArea();
  UpdateCaption();
  UpdateIndicators();
  UpdateMenuTexts();
}

void CMainFrame::UpdateMenuTexts() {
  // GTK sizes a menu before the update handlers run when it opens, so a text
  // that grew then shows cut off (its key first). Texts are kept current
  // here instead, set only when they change.
  wxMenuBar* bar = GetMenuBar();
  if (!bar) return;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      if (item->IsSeparator() || item->IsSubMenu()) continue;
      wxUpdateUIEvent event(item->GetId());
      event.SetEventObject(this);
      if (!ProcessWindowEvent(event)) continue;
      if (event.GetSetText() && event.GetText() != item->GetItemLabel()) item->SetItemLabel(event.GetText());
      if (event.GetSetEnabled() && event.GetEnabled() != item->IsEnabled()) item->Enable(event.GetEnabled());
    }
  }
}

void CMainFrame::UpdateCaption() {
  wxString caption = zw::FromCp1252(theApp.ProductName);
  if (g_pDoc && !g_pDoc->Title.empty()) caption += " - " + zw::FromCp1252(g_pDoc->Title);
  if (GetTitle() != caption) SetTitle(caption);
}

void CMainFrame::UpdateIndicators() {
  wxStatusBar* bar = GetStatusBar();
  if (!bar) return;
  const struct {
    int pane;
    wxKeyCode key;
    unsigned text;
  } indicators[] = {{2, WXK_CAPITAL, 59137}, {3, WXK_NUMLOCK, 59138}, {4, WXK_SCROLL, 59139}};
  for (const auto& ind : indicators) {
    wxString text = wxGetKeyState(ind.key) ? zw::FromCp1252(zw::LoadString(ind.text)) : wxString();
    if (bar->GetStatusText(ind.pane) != text) bar->SetStatusText(text, ind.pane);
  }
}

// --- status text and progress ----------------------------------------------------

void CMainFrame::ShowStatusText(const std::string& text) {
  wxStatusBar* bar = GetStatusBar();
  if (!bar) return;
  bar->SetStatusText(zw::FromCp1252(text), 0);
  bar->Update();
}

void CMainFrame::CreateProgressControl() {
  wxStatusBar* bar = GetStatusBar();
  if (!bar || progress_) return;
  wxRect pane;
  bar->GetFieldRect(1, pane);
  progress_ = new wxGauge(bar, kProgressControlId, 1000, pane.GetPosition(), pane.GetSize(),
                          wxGA_HORIZONTAL | wxGA_SMOOTH);
  progress_->SetValue(0);
  progress_->Update();
  lastProgressPaint_ = wxGetLocalTimeMillis();
}

void CMainFrame::SetProgressPosition(int position) {
  if (!progress_) return;
  progress_->SetValue(std::clamp(position, 0, 1000));
  // Painting at once keeps the bar moving while the operation holds the
  // event loop; more often than the eye sees would only slow it down.
  const wxLongLong now = wxGetLocalTimeMillis();
  if (now - lastProgressPaint_ < kProgressPaintSpacingMs) return;
  lastProgressPaint_ = now;
  progress_->Update();
  if (wxStatusBar* bar = GetStatusBar()) bar->Update();
}

void CMainFrame::DestroyProgressControl() {
  if (!progress_) return;
  progress_->Destroy();
  progress_ = nullptr;
}

// --- command routing ---------------------------------------------------------------

bool CMainFrame::TryBefore(wxEvent& event) {
  // A polyline being drawn ends before any command changes the map.
  if (event.GetEventType() == wxEVT_MENU && !routing_ && g_pView) g_pView->CancelTracking();
  if (IsRoutable(event) && !routing_) {
    // The view first, then its document. Commands go to the view's own
    // handlers, not through the handlers pushed on it (the scroll helper
    // passes a command on to the view's parents and so back here); and the
    // event must not climb to the parents while it is offered.
    const int propagation = event.StopPropagation();
    bool done = g_pView && static_cast<wxEvtHandler*>(g_pView)->ProcessEventLocally(event);
    if (!done && g_pDoc) done = g_pDoc->ProcessEventLocally(event);
    event.ResumePropagation(propagation);
    if (done) return true;
  }
  return wxFrame::TryBefore(event);
}

bool CMainFrame::TryAfter(wxEvent& event) {
  if (IsRoutable(event) && !routing_) {
    wxEvtHandler* app = appHandler_ ? appHandler_ : wxTheApp;
    if (app) {
      routing_ = true;
      bool done = app->ProcessEventLocally(event);
      routing_ = false;
      if (done) return true;
    }
    // A command of the table that nobody answers for stays disabled.
    if (event.GetEventType() == wxEVT_UPDATE_UI && zw::FindCommand(zw::CommandFromWxId(event.GetId()))) {
      static_cast<wxUpdateUIEvent&>(event).Enable(false);
      return true;
    }
  }
  return wxFrame::TryAfter(event);
}
