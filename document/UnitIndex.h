// Orders of the program's sorted tables, for QuickSort (document/QuickSort.h):
// the code and name indexes of the units, the containment pairs and the
// pending assignments. Each returns negative, 0 or positive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/Records.h"

class CZonewrightDoc;

// Texts compared without regard to case: 'A'..'Z' compare as 'a'..'z', then
// bytes by unsigned value (the C locale; other Windows-1252 letters are not
// folded). At most 20 bytes are read from either text.
int CompareIndexTexts(const char* a, const char* b);
// The same from byte `from` on, for texts whose first `from` bytes compare
// equal and hold no NUL.
int CompareIndexTextsFrom(const char* a, const char* b, size_t from);

// UnitIndexEntry: the texts, then the layer codes as signed numbers.
int CompareUnitCodes(const void* a, const void* b);
// UnitIndexEntry: the texts, then the layer codes, then the units' state
// codes (UnitGeometry::StateCode, signed 16-bit) so equal names in one layer
// sort by state. The state codes come from the document of the innermost
// live NameOrderScope, or from g_pDoc when there is none; a unit outside
// that document's units counts as state 0.
int CompareUnitNames(const void* a, const void* b);
// The state code CompareUnitNames orders a unit by: 0 without a document or
// for a unit outside its units.
int16_t NameOrderState(const CZonewrightDoc* doc, uint32_t unit);

// ContainmentPair: the first word (container) as a signed 32-bit number.
int ComparePairContainer(const void* a, const void* b);
// ContainmentPair: the second word (member).
int ComparePairMember(const void* a, const void* b);
// PendingAssignment: the third word (order).
int CompareAssignmentOrder(const void* a, const void* b);

// While alive, CompareUnitNames reads state codes from doc's geometry, so a
// name sort does not depend on which document is current. Scopes nest; each
// belongs to the thread that made it.
class NameOrderScope {
 public:
  explicit NameOrderScope(const CZonewrightDoc& doc);
  ~NameOrderScope();
  NameOrderScope(const NameOrderScope&) = delete;
  NameOrderScope& operator=(const NameOrderScope&) = delete;

 private:
  const CZonewrightDoc* previous_;
};
