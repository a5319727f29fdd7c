// The Select Source dialog: which territory's selected units the mode
// "specific territory only" aligns.
#pragma once

#include <functional>
#include <vector>

class CZonewrightView;

class CSelectSourceDlg {
 public:
  int SourceItem = -1;
  std::vector<int> Entries;  // selected, accessible territories
  int SelectedEntry = -1;    // the entry picked in one run
  // Tests replace the modal run (see CDestinationDlg::Script).
  static std::function<bool(CSelectSourceDlg&)> Script;
  void Fill(CZonewrightView& view);
  bool Run(CZonewrightView& view);
};
