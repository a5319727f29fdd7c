// File > Print: the Print Select dialog, then the current view, the full
// map or a batch of one page per ticked item, to the printer or to image
// files. The view's state is changed for the run and put back on every way
// out. It lives here, beside the hierarchy tree a batch drives.
#include "sidepanel/PrintCommands.h"

#include <wx/filefn.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "document/HierarchyItems.h"
#include "document/ViewDocument.h"
#include "document/ZonewrightDoc.h"
#include "mapview/CommandBinding.h"
#include "mapview/LegendWnd.h"
#include "mapview/PrintJob.h"
#include "mapview/PrintLayout.h"
#include "mapview/PrintOutputPathDlg.h"
#include "mapview/ZonewrightView.h"
#include "platform/Text.h"
#include "platform/UiServices.h"
#include "sidepanel/HierarchyPage.h"
#include "sidepanel/PrintSelectDlg.h"
#include "sidepanel/SidePane.h"

namespace {

constexpr int kCmdFilePrint = 57607, kCmdFilePrintDirect = 57608, kCmdFilePrintPreview = 57609;
constexpr int kCmdSaveAsGraphic = 32776;

// The legend as a printed page wants it; the one before comes back after.
class LegendForPrinting {
 public:
  LegendForPrinting(CZonewrightView& view, bool include)
      : view_(view), hadLegend_((view.Flags & VF_ALIGNMENT_LEGEND) != 0) {
    if (include && !hadLegend_) Show();
    else if (!include && hadLegend_) Hide();
  }
  ~LegendForPrinting() {
    if (view_.Flags & VF_ALIGNMENT_LEGEND) Hide();
    if (hadLegend_) Show();
  }

 private:
  void Show() {
    view_.Flags |= VF_ALIGNMENT_LEGEND;
    if (!view_.LegendWnd) view_.LegendWnd = new CLegendWnd(&view_);
    view_.LegendWnd->Rebuild();
  }
  void Hide() {
    if (view_.LegendWnd) {
      view_.LegendWnd->Hide();
      view_.LegendWnd->Ready = false;
    }
    view_.Flags &= ~VF_ALIGNMENT_LEGEND;
  }
  CZonewrightView& view_;
  bool hadLegend_;
};

// Zoom, centre and the previous-zoom record, put back when it ends.
class RememberedView {
 public:
  explicit RememberedView(CZonewrightView& view)
      : view_(view), zoom_(view.Zoom), cx_(view.CenterX), cy_(view.CenterY), pz_(view.PrevZoom),
        pcx_(view.PrevCenterX), pcy_(view.PrevCenterY) {}
  void Restore() {
    view_.Zoom = zoom_;
    view_.CenterX = cx_;
    view_.CenterY = cy_;
    view_.PrevZoom = pz_;
    view_.PrevCenterX = pcx_;
    view_.PrevCenterY = pcy_;
  }

 private:
  CZonewrightView& view_;
  float zoom_, cx_, cy_, pz_, pcx_, pcy_;
};

// The display flags and the shading level a batch changes, with the tree's
// check boxes that show them.
class BatchState {
 public:
  BatchState(CZonewrightView& view, CZonewrightDoc& doc)
      : view_(view), doc_(doc), level_(view.CurrentLevel), unassigned_(view.Flags & VF_SHOW_UNASSIGNED) {
    for (int i = 1; i <= doc.ItemCount; ++i) displayed_.push_back(doc.Items[i].Flags & ITEM_DISPLAYED);
  }
  ~BatchState() {
    view_.NeverDefer = 0;
    for (int i = 1; i <= doc_.ItemCount && static_cast<size_t>(i) <= displayed_.size(); ++i)
      doc_.Items[i].Flags = (doc_.Items[i].Flags & ~static_cast<uint32_t>(ITEM_DISPLAYED)) | displayed_[static_cast<size_t>(i) - 1];
    if (CHierarchyPage* page = g_pSidePane ? g_pSidePane->HierarchyPage() : nullptr)
      for (int i = 0; i <= doc_.ItemCount; ++i)
        if (page->NodeOf(i).IsOk()) page->UpdateCheckState(page->NodeOf(i));
    view_.CurrentLevel = level_;
    // Display Only This Item hides the unassigned units; they come back too.
    view_.Flags = (view_.Flags & ~static_cast<uint32_t>(VF_SHOW_UNASSIGNED)) | unassigned_;
  }

 private:
  CZonewrightView& view_;
  CZonewrightDoc& doc_;
  int32_t level_;
  uint32_t unassigned_;
  std::vector<uint32_t> displayed_;
};

std::string NameOf(const HierarchyItem& item) { return std::string(item.Name, strnlen(item.Name, sizeof item.Name)); }

// Waits without looking at messages, as the printer spooler once needed.
void WaitAfterPage(std::chrono::steady_clock::time_point since) {
  const auto until = since + std::chrono::seconds(zw::print::BatchPageWaitSeconds);
  std::this_thread::sleep_until(until);
}

// One run of output for the view as it stands: the printer, or a pending
// picture the next drawing writes. False when the run must end.
bool PrintOrChoose(CZonewrightView& view, int copies, int32_t format) {
  if (format < 0) return view.PrintView(copies);
  view.ChooseGraphicFile(format);
  return true;
}

}  // namespace

void RunPrintBatch(CZonewrightView& view, const PrintBatch& batch) {
  CZonewrightDoc* docp = DocOf(view);
  CHierarchyPage* page = g_pSidePane ? g_pSidePane->HierarchyPage() : nullptr;
  if (!page || !docp || !docp->Items) return;
  CZonewrightDoc& doc = *docp;
  const int32_t format = batch.format;
  RememberedView remembered(view);
  {
    BatchState state(view, doc);
    view.CurrentLevel = batch.shadingLevel;
    view.DefaultFill = batch.colour;
    view.NeverDefer = 1;
    for (int i = 4; i <= doc.ItemCount; ++i) {
      if (view.PollForEscape()) break;
      const HierarchyItem& it = doc.Items[i];
      if (it.Level != batch.pageLevel || static_cast<size_t>(i) >= batch.ticked.size() || !batch.ticked[static_cast<size_t>(i)] ||
          !doc.CanUserAccessItem(i) || !ItemHasAlignmentMembers(i, false))
        continue;
      if (format >= 0) {
        view.GraphicPath = zw::print::BatchFilePath(
            batch.folder, NameOf(it), zw::print::FormatExtension(format), &CZonewrightView::ComposeGraphicPath,
            [](const std::string& path) { return wxFileExists(zw::FromCp1252(path)); });
        view.GraphicFormat = format;
      }
      page->SelectItem(i);
      page->OnDisplayOnlyThisItem();
      const auto drawn = std::chrono::steady_clock::now();
      if (format >= 0) {
        // The drawing wrote the file, or said why it could not.
        const bool written = view.GraphicFormat == -1 && wxFileExists(zw::FromCp1252(view.GraphicPath));
        view.GraphicFormat = -1;
        if (!written) {
          zw::Ui().MessageBox("The picture \"" + view.GraphicPath + "\" could not be written; the batch stops.",
                              "Print", zw::MsgButtons::Ok, zw::MsgIcon::Exclamation);
          break;
        }
      } else {
        view.PrintDirect = 1;
        view.ExpandTitles(i);
        const bool printed = view.PrintView(batch.copies);
        view.PrintDirect = 0;
        if (!printed) break;
      }
      WaitAfterPage(drawn);
    }
  }
  remembered.Restore();
  view.ZoomToFullExtent(false);
}

void CZonewrightView::OnFilePrint() {
  CZonewrightDoc* doc = DocOf(*this);
  if (!doc || !doc->Items || !MapReady) return;
  CPrintSelectDlg dlg(*this);
  const int mode = dlg.DoModal();
  if (mode == wxID_CANCEL || dlg.Copies < 1) return;
  LegendForPrinting legend(*this, dlg.IncludeLegend);
  TitleTemplate = dlg.TitleTemplate;
  SubtitleTemplate = dlg.SubtitleTemplate;
  PrintDirect = 0;
  const int32_t format = zw::print::OutputFormat(dlg.Output);
  ExpandTitles(0);
  if (mode == CPrintSelectDlg::ID_CURRENT_VIEW) {
    PrintOrChoose(*this, dlg.Copies, format);
  } else if (mode == CPrintSelectDlg::ID_FULL_VIEW) {
    RememberedView remembered(*this);
    CenterX = static_cast<float>((static_cast<double>(Extent[0]) + Extent[1]) * 0.5);
    CenterY = static_cast<float>((static_cast<double>(Extent[2]) + Extent[3]) * 0.5);
    Zoom = 0.9f;
    // The picture must be of the full view: drawn now, not after the restore.
    NeverDefer = 1;
    RequestRedraw(nullptr, true);
    PrintOrChoose(*this, dlg.Copies, format);
    NeverDefer = 0;
    remembered.Restore();
    RequestRedraw(nullptr, true);
  } else if (mode == CPrintSelectDlg::ID_BATCH) {
    PrintBatch batch{dlg.Ticked, dlg.PageLevel, dlg.ShadingLevel, dlg.Colour, dlg.Copies, format, {}};
    if (format >= 0) {
      COutputPathDlg output(this);
      if (output.DoModal() != wxID_OK) return;
      batch.folder = output.Path;
    }
    RunPrintBatch(*this, batch);
  }
}

void BindPrintCommands(CZonewrightView& view) {
  for (int command : {kCmdFilePrint, kCmdFilePrintDirect}) zw::BindCommand(view, command, [&view] { view.OnFilePrint(); });
  zw::BindCommand(view, kCmdFilePrintPreview, [&view] { view.OnFilePrintPreview(); });
  zw::BindCommand(view, kCmdSaveAsGraphic, [&view] { view.ChooseGraphicFile(-1); });
}
