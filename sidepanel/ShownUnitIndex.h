// The unit index the Find tab shows: the code index or the name index of the
// open document, read from the document each time it is asked, so a closed
// document or a smaller rebuilt index is never read past its end. What a row
// says and in which colour, and the search, live here without a window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "document/Records.h"

class CZonewrightDoc;
class CViewCore;

class CShownUnitIndex {
 public:
  // Shows the code index (true) or the name index of `doc` (null: none).
  void Attach(CZonewrightDoc* doc, const CViewCore* view, bool byCode);
  // Rebuilds the table from layer code to slot from `view`'s slots; the name
  // index is read and sorted here when it has not been yet.
  void Update(const CViewCore* view);
  // Forgets the document (it is closing).
  void Detach();

  bool ByCode() const { return byCode_; }
  // The entries as the document holds them now.
  std::span<const UnitIndexEntry> Entries() const;
  int32_t Count() const { return static_cast<int32_t>(Entries().size()); }

  // The first layer slot (0 to 50) with the entry's layer code, -1 for none.
  int SlotOf(const UnitIndexEntry& entry) const;
  bool OnDisplayedLayer(const UnitIndexEntry& entry) const;
  // The first entry on a displayed layer; 0 when there is none.
  int32_t FirstDisplayed() const;
  // The first entry not below `text` (Windows-1252), from `top` unless the
  // text sorts before the entry there, else from 0; -1 when every entry
  // sorts before the text.
  int32_t Search(const std::string& text, int32_t top) const;

  // A row's text (Windows-1252): the entry's text, the state's postal code
  // in name order, the layer's display name.
  std::string RowText(const UnitIndexEntry& entry) const;
  // Grey, or the layer's line colour when the layer is displayed.
  COLORREF RowColour(const UnitIndexEntry& entry) const;
  // The unit an entry names: an account's id for an account entry in code
  // order; -1 for an index outside the entries.
  int32_t UnitAt(int32_t index) const;

  static constexpr COLORREF kGrey = 0x808080;

 private:
  const Account* AccountOf(const UnitIndexEntry& entry) const;

  CZonewrightDoc* doc_ = nullptr;
  bool byCode_ = false;
  // (layer code, slot), ordered by code, the first slot of each code.
  std::vector<std::pair<int32_t, int>> slots_;
};
