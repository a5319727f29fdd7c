// The Layers menu of the main frame acts on the layer selected in the side
// panel's Layers tab; each entry's rule is that tab's.
#include "mapview/CommandBinding.h"
#include "sidepanel/LayersPage.h"
#include "sidepanel/SidePane.h"

namespace {

constexpr int kCmdLayersProperties = 32828;

CLayersPage* Page() { return g_pSidePane ? g_pSidePane->LayersPage() : nullptr; }

// Runs `action` on the page; the rule `allows` enables the entry.
void BindToPage(wxEvtHandler& target, int command, void (CLayersPage::*action)(),
                bool (CLayersPage::*allows)() const, bool (CLayersPage::*ticked)() const = nullptr) {
  zw::BindCommand(target, command, [action] {
    if (CLayersPage* page = Page()) (page->*action)();
  }, [allows, ticked](wxUpdateUIEvent& e) {
    const CLayersPage* page = Page();
    if (ticked) e.Check(page && (page->*ticked)());
    if (!page || !(page->*allows)()) e.Enable(false);
  });
}

}  // namespace

void BindLayersMenu(wxEvtHandler& target) {
  BindToPage(target, kCmdLayersProperties, &CLayersPage::OnLayerProperties, &CLayersPage::HasSelectedLayer);
  BindToPage(target, ID_ALLOW_LABEL_OVERLAP, &CLayersPage::OnAllowLabelOverlap, &CLayersPage::CanToggleOverlap,
             &CLayersPage::OverlapTicked);
  BindToPage(target, ID_MAKE_ALIGNMENT_LAYER, &CLayersPage::OnMakeAlignmentLayer,
             &CLayersPage::CanArrangeSelectedLayer);
  BindToPage(target, ID_BRING_FORWARD, &CLayersPage::OnBringForward, &CLayersPage::CanArrangeSelectedLayer);
  BindToPage(target, ID_BRING_TO_TOP, &CLayersPage::OnBringToTop, &CLayersPage::CanArrangeSelectedLayer);
}
