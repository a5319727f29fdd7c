// The main window: toolbar, status bar with the progress control, the side
// panel and the map view beside it in a splitter. It shows the program's
// status text and progress (IStatusBarHost) and routes every command and
// update rule to the view, then the document, then itself, then the
// application object.
#pragma once

#include <wx/frame.h>
#include <wx/longlong.h>

#include "resources/StatusTexts.h"

class wxGauge;
class wxMenu;
class wxSplitterWindow;
class wxSplitterEvent;
class CSidePane;
class CZonewrightView;

class CMainFrame : public wxFrame, public IStatusBarHost {
 public:
  static constexpr int kProgressControlId = 1005;
  static constexpr int kSplitterId = 11031;
  static constexpr int kProgressPaneWidth = 246;

  // Builds the whole window, hidden; sets g_pMainFrame and g_pSidePane and
  // becomes the status-bar host.
  CMainFrame();
  ~CMainFrame() override;

  // The one map view: the frame gives it its window (when it has none) and
  // shows it beside the side panel. From then on the view belongs to the
  // frame's window tree and dies with the frame. ReleaseView hides it again
  // (its owner may then delete it); DestroyView releases and deletes it.
  void AttachView(CZonewrightView* view);
  void ReleaseView();
  void DestroyView();
  CZonewrightView* AttachedView() const { return view_; }

  // Paints the shown frame before the caller goes on with something long:
  // waits (at most a few seconds) for its first paint, then lets pending
  // paints run. Input stays queued meanwhile.
  void PaintNow();
  // True once the frame has been painted on the screen.
  bool Painted() const { return painted_; }

  // Places side pane, splitter and document area; repaints toolbar and panes.
  void RecalcSidePaneLayout();
  void RedrawPanes();

  // Where new frames open; an empty rectangle (the default) centres them on
  // the desktop. Tests keep their windows out of each other's way.
  static void SetInitialRect(const wxRect& rect);

  // Start-up has finished: File New, Open and Print Setup may run.
  void SetStarted(bool started) { started_ = started; }
  // The object that gets commands after the frame (the application object);
  // wxTheApp when none is set.
  void SetAppHandler(wxEvtHandler* handler) { appHandler_ = handler; }
  wxMenu* FileMenu() const { return fileMenu_; }

  CSidePane* SidePane() const { return sidePane_; }
  wxSplitterWindow* Splitter() const { return splitter_; }
  wxGauge* ProgressBar() const { return progress_; }

  // Client size of the last size message that was taken.
  int LastWidth = 0, LastHeight = 0;

  // IStatusBarHost
  void ShowStatusText(const std::string& text) override;
  void CreateProgressControl() override;
  void SetProgressPosition(int position) override;
  void DestroyProgressControl() override;

 protected:
  bool TryBefore(wxEvent& event) override;
  bool TryAfter(wxEvent& event) override;

 private:
  void BuildToolBar();
  void BuildStatusBar();
  void BuildMenus();
  // View > Toolbar and View > Status Bar.
  void BindBarToggles();
  void ShowBar(wxWindow* bar, bool show);
  void FollowClientArea();
  void OnSize(wxSizeEvent& event);
  void OnSashChanged(wxSplitterEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnClose(wxCloseEvent& event);
  void UpdateCaption();
  void UpdateMenuTexts();
  void UpdateIndicators();

  CSidePane* sidePane_ = nullptr;
  wxSplitterWindow* splitter_ = nullptr;
  wxWindow* documentArea_ = nullptr;  // shown while no view is attached
  CZonewrightView* view_ = nullptr;
  wxGauge* progress_ = nullptr;
  wxMenu* fileMenu_ = nullptr;
  wxEvtHandler* appHandler_ = nullptr;
  bool started_ = false;
  bool routing_ = false;
  static constexpr int kProgressPaintSpacingMs = 30;
  static constexpr int kFirstPaintWaitMs = 3000;
  bool painted_ = false;
  wxLongLong lastProgressPaint_ = 0;  // when the bar was last painted
};

// The program's main frame, null while there is none.
extern CMainFrame* g_pMainFrame;

// The toolbar's and the frame's pictures, drawn by the program.
wxBitmap ToolPicture(int commandId);
wxIcon FrameIcon();
