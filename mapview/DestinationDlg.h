// The Destination dialog of the Alignment tool: names the item the selected
// units go to, creating it when the typed name is new. The view keeps one for
// its whole life so that the mode persists between uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CZonewrightView;

enum DestinationMode : int {
  DEST_SOURCE_ONLY = 1249,
  DEST_UNASSIGNED_ONLY = 1250,
  DEST_ALL = 1251,
  DEST_ASSIGNED_ONLY = 1252,
};

class CDestinationDlg {
 public:
  // Which selected units are aligned (the radio button's id).
  int Mode = DEST_ALL;

  // One run's choice: the entry picked from the list (-1: the typed text
  // counts), the text and the radio button.
  int SelectedEntry = -1;
  std::string TypedText;
  int ChosenMode = DEST_ALL;
  // The list's items (item indexes), filled when the dialog opens.
  std::vector<int> Entries;

  // Tests replace the modal run: the script sets the choice above and
  // answers whether the dialog ended with OK (then Accept runs) or Cancel.
  static std::function<bool(CDestinationDlg&)> Script;

  // Shows the dialog; true when it ended with OK and the destination is current.
  bool Run(CZonewrightView& view);
  // The list: the items of the shading level the user may access, in index
  // order; the entry of the current item is preselected.
  void Fill(CZonewrightView& view);
  // What OK does; false when the choice amounts to Cancel (empty text).
  bool Accept(CZonewrightView& view);
};
