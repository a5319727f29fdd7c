#include "sidepanel/HierarchyPage.h"

namespace {
CHierarchyPage* g_hierarchyPage = nullptr;
}  // namespace

CHierarchyPage* HierarchyPage() { return g_hierarchyPage; }
void SetHierarchyPage(CHierarchyPage* page) { g_hierarchyPage = page; }

void CHierarchyPage::DeleteAllNodes() {}
void CHierarchyPage::RebuildTree() {}
void CHierarchyPage::InsertTreeItem(int) {}
void CHierarchyPage::MoveTreeItem(int) {}
void CHierarchyPage::UpdateItemIcon(int) {}
void CHierarchyPage::UpdateCheckState(const wxTreeItemId&) {}
void CHierarchyPage::RefreshItems() {}
void CHierarchyPage::SelectItem(int) {}
void CHierarchyPage::RestoreExpandState(int) {}
