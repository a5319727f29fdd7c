/*
 * Holds a fixed table of commands, the toolbar's order as a list of command ids, and the titles of
 * the menus. The toolbar list names commands by id alone, and FindCommand turns such an id back
 * into its row with the text, rule and flags. All of it is constant data with no setup call and no
 * changing state, so the functions can be called in any order and at any time.
 */
#include "resources/CommandTable.h"

#include <algorithm>
#include <iterator>

namespace zw {

namespace {

using M = CommandMenu;
using R = CommandRule;
// Short names for use in the rows. Flags are joined with |, which yields an int: SEP | CHK is 1 |
// 2 = 3, and SEP | CMD_PRODUCT_TEXT is 1 | 4 = 5. The braces of a row accept that int for the
// uint8_t field only because it is a constant that fits, so a joined value above 255 would not
// compile.
constexpr uint8_t SEP = CMD_SEPARATOR_BEFORE, CHK = CMD_CHECK;

// In menu order; the keys-only rows and the tool buttons last.
constexpr CommandRow kRows[] = {
    // File
    {32794, M::File, "&Wizard...", 0, "Ctrl+W", nullptr, R::Always, 0, "CZonewrightApp::OnFileWizard"},
    {57600, M::File, "&New", 0, "Ctrl+N", nullptr, R::AfterStartup, SEP, "CZonewrightApp::OnFileNew"},
    {57601, M::File, "&Open...", 0, "Ctrl+O", nullptr, R::AfterStartup, 0, "CZonewrightApp::OnFileOpen"},
    {57602, M::File, "&Close", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightDoc::OnFileClose"},
    {57603, M::File, "&Save", 0, "Ctrl+S", nullptr, R::MapLoaded, 0, "CZonewrightView::OnFileSave"},
    {57604, M::File, "Save &As...", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightDoc::OnFileSaveAs"},
    {32776, M::File, "Save As &Graphic...", 0, nullptr, nullptr, R::MapLoaded, SEP,
     "CZonewrightView::OnFileSaveAsGraphic"},
    {32792, M::File, "&Export...", 0, nullptr, nullptr, R::Always, 0, "CZonewrightDoc::OnFileExport"},
    {57607, M::File, "&Print...", 0, "Ctrl+P", nullptr, R::MapLoaded, SEP, "CZonewrightView::OnFilePrint"},
    {57609, M::File, "Print Pre&view", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnFilePrintPreview"},
    {57606, M::File, "P&rint Setup...", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightApp::OnFilePrintSetup"},
    {57616, M::File, nullptr, 0, nullptr, nullptr, R::AfterStartup, CMD_ADDED_BY_HANDLER,
     "CZonewrightApp::OnOpenRecentFile"},
    {57665, M::File, "E&xit", 0, nullptr, nullptr, R::Always, SEP, "CMainFrame::Close"},
    // Edit
    {57643, M::Edit, "&Undo", 0, "Ctrl+Z", "Alt+Back", R::Always, 0, "CZonewrightView::OnEditUndo"},
    {57644, M::Edit, "&Redo", 0, "Ctrl+A", nullptr, R::Always, 0, "CZonewrightView::OnEditRedo"},
    {32798, M::Edit, "Previous &Zoom", 0, nullptr, nullptr, R::MapLoaded, SEP, "CZonewrightView::OnEditPreviousZoom"},
    {32862, M::Edit, "&Copy View", 0, "Ctrl+M", nullptr, R::MapLoaded, SEP, "CZonewrightView::OnEditCopyView"},
    {57634, M::Edit, "&Copy", 0, "Ctrl+C", "Ctrl+Ins", R::MapLoaded, 0, "CZonewrightView::OnEditCopy"},
    {57637, M::Edit, "&Paste", 0, "Ctrl+V", "Shift+Ins", R::MapLoaded, 0, "CZonewrightView::OnEditPaste"},
    {32868, M::Edit, "Clear All Pushpins", 0, nullptr, nullptr, R::MapLoaded, SEP,
     "CZonewrightView::OnEditClearAllPushpins"},
    {32869, M::Edit, "Clear All Text", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnEditClearAllText"},
    {32870, M::Edit, "Clear All Symbols", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnEditClearAllSymbols"},
    {32796, M::Edit, "Pre&ferences...", 0, nullptr, nullptr, R::Always, SEP, "CZonewrightView::OnEditPreferences"},
    // View
    {59392, M::View, "&Toolbar", 0, nullptr, nullptr, R::Always, CHK, "CMainFrame::OnViewToolbar"},
    {59393, M::View, "&Status Bar", 0, nullptr, nullptr, R::Always, CHK, "CMainFrame::OnViewStatusBar"},
    {32866, M::View, "&Document Statistics", 0, nullptr, nullptr, R::MapLoaded, SEP,
     "CZonewrightDoc::OnViewDocumentStatistics"},
    // The shading entries' texts carry the level names (their update rule).
    {32782, M::View, "Level3 Shading", 0, nullptr, nullptr, R::MapLoaded, SEP | CHK,
     "CZonewrightView::OnViewLevel3Shading"},
    {32783, M::View, "Level4 Shading", 0, nullptr, nullptr, R::MapLoaded, CHK, "CZonewrightView::OnViewLevel4Shading"},
    {32784, M::View, "Level5 Shading", 0, nullptr, nullptr, R::MapLoaded, CHK, "CZonewrightView::OnViewLevel5Shading"},
    {32834, M::View, "Instant Query &Code", 0, nullptr, nullptr, R::MapLoaded, SEP | CHK,
     "CZonewrightView::OnViewQueryCode"},
    {32833, M::View, "Instant Query &Name", 0, nullptr, nullptr, R::MapLoaded, CHK, "CZonewrightView::OnViewQueryName"},
    {32793, M::View, "Equal-Area &Projection", 0, nullptr, nullptr, R::MapLoaded, SEP | CHK,
     "CZonewrightView::OnViewEqualAreaProjection"},
    {32808, M::View, "&Restore Full View", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnViewRestoreFullView"},
    {32891, M::View, "Show Unassigned Units", 0, nullptr, nullptr, R::MapLoaded, CHK,
     "CZonewrightView::OnViewShowUnassignedUnits"},
    // Layers
    {32828, M::Layers, "&Properties...", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnLayersProperties"},
    {32786, M::Layers, "&Labels...", 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnLayersLabels"},
    {11020, M::Layers, "Allow Label &Overlap", 0, nullptr, nullptr, R::MapLoaded, CHK,
     "CZonewrightView::OnLayersAllowLabelOverlap"},
    {11013, M::Layers, "Make &Alignment Layer", 0, nullptr, nullptr, R::MapLoaded, SEP,
     "CZonewrightView::OnLayersMakeAlignmentLayer"},
    {11006, M::Layers, "Bring Layer &Forward", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnLayersBringForward"},
    {11007, M::Layers, "Bring Layer to &Top", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnLayersBringToTop"},
    // Hierarchy
    {32826, M::Hierarchy, "&Properties...", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnHierarchyProperties"},
    {11052, M::Hierarchy, "Add Folder &Above", 0, nullptr, nullptr, R::MapLoaded, SEP,
     "CZonewrightView::OnHierarchyAddFolderAbove"},
    {11051, M::Hierarchy, "Add Folder &Below", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnHierarchyAddFolderBelow"},
    {11023, M::Hierarchy, "&Delete Item", 0, nullptr, nullptr, R::MapLoaded, SEP, "CZonewrightView::OnHierarchyDelete"},
    {11024, M::Hierarchy, "&Rename Item", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnHierarchyProperties"},
    // Alignment
    {32820, M::Alignment, "Alignment from &Data Source...", 0, nullptr, nullptr, R::Always, 0,
     "CZonewrightDoc::OnAlignmentFromDataSource"},
    {32840, M::Alignment, "&Auto Align...", 0, nullptr, nullptr, R::MapLoaded, 0,
     "CZonewrightView::OnAlignmentAutoAlign"},
    // Help
    {57667, M::Help, "&Contents and Index...", 0, nullptr, nullptr, R::Always, 0, "CZonewrightApp::WinHelp"},
    {32884, M::Help, "&Tutorial...", 0, nullptr, nullptr, R::Always, 0, "CZonewrightApp::OnHelpTutorial"},
    {57664, M::Help, nullptr, 175, nullptr, nullptr, R::Always, SEP | CMD_PRODUCT_TEXT, "CZonewrightApp::OnAppAbout"},
    {32803, M::Help, nullptr, 313, nullptr, nullptr, R::Always, CMD_PRODUCT_TEXT, "CZonewrightApp::OnHelpLicense"},
    {32806, M::Help, "&Email Halvorn...", 0, nullptr, nullptr, R::Always, SEP, "CZonewrightApp::OnHelpEmail"},
    {32804, M::Help, nullptr, 174, nullptr, nullptr, R::Always, CMD_PRODUCT_TEXT, "CZonewrightApp::OnHelpWebsite"},
    // Keys no entry shows: the help and the context help.
    {57670, M::None, nullptr, 0, nullptr, "F1", R::Always, 0, "CZonewrightApp::WinHelp"},
    {57669, M::None, nullptr, 0, nullptr, "Shift+F1", R::Always, 0, "CZonewrightApp::WinHelp"},
    // Tool buttons; each makes its tool current.
    {32771, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolZoomIn"},
    {32772, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolZoomOut"},
    {32774, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolPan"},
    {32773, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolQuery"},
    {32777, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolAlignment"},
    {32788, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolDistance"},
    {32787, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnViewAlignmentLegend"},
    {32832, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolPushpin"},
    {32790, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolRectangle"},
    {32775, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolEllipse"},
    {32824, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolLine"},
    {32812, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolText"},
    {32799, M::None, nullptr, 0, nullptr, nullptr, R::MapLoaded, 0, "CZonewrightView::OnToolClipboard"},
};

// Each number other than 0 must be the id of a row above, since the list carries neither text nor
// handler of its own. The five zeros split the 24 buttons into groups of 3, 3, 6, 4, 2 and 6.
// Eleven buttons repeat a menu entry, as 57600 does for File New, and share its row; the other
// thirteen are the tool rows with menu None. Zero can serve as the separator because no row has
// the id 0.
constexpr int kToolBar[] = {57600, 57601, 57603, 0,     57643, 32799, 57607, 0,     32808,
                            32798, 32771, 32772, 32774, 32773, 0,     32777, 32782, 32783,
                            32784, 0,     32788, 32787, 0,     32832, 32790, 32775, 32824,
                            32812, 32786};

}  // namespace

// Hands out a view of the array, not a copy. The array has static storage, so the span and the
// address of a row stay valid for the whole run. The keys-only and tool rows are included, so a
// caller that builds a menu has to select by the menu field.
std::span<const CommandRow> CommandTable() { return kRows; }

// Searches from the top and stops at the first match. The ids in the table are unique; were one
// repeated, the later row would never be found. A separator's 0 from the toolbar list gives null,
// so callers that walk that list must handle 0 before they use the result.
const CommandRow* FindCommand(int id) {
  // The rows follow the menus and are not sorted by id (32776 comes after 57604), so a binary
  // search would miss commands.
  const auto* row = std::find_if(std::begin(kRows), std::end(kRows), [id](const CommandRow& r) { return r.id == id; });
  return row == std::end(kRows) ? nullptr : row;
}

// The span includes the zeros, so its size is 29 and not the number of buttons.
std::span<const int> ToolBarCommands() { return kToolBar; }

// The & marks the letter that opens the menu with Alt. The letters F, E, V, L, I, A and H differ
// from one another, and a new title needs one not yet taken. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when CommandMenu grows.
const char* MenuTitle(CommandMenu menu) {
  switch (menu) {
    case CommandMenu::File: return "&File";
    case CommandMenu::Edit: return "&Edit";
    case CommandMenu::View: return "&View";
    case CommandMenu::Layers: return "&Layers";
    // The mark stands before the i, since H belongs to Help.
    case CommandMenu::Hierarchy: return "H&ierarchy";
    case CommandMenu::Alignment: return "&Alignment";
    case CommandMenu::Help: return "&Help";
    case CommandMenu::None: break;
  }
  // Reached for None and for a value outside the enumeration; the result is an empty string, never
  // null.
  return "";
}

}  // namespace zw
