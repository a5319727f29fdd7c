// What the alignment operations (CViewCore::RelinkUnit, ReparentItem,
// DeleteItem and AlignLinkedUnits) and the map's tools built on them ask of
// units and tools.
#pragma once

#include <cstdint>

class CZonewrightDoc;

// Whether the unit's layer takes part in the alignment.
bool IsCandidateUnit(const CZonewrightDoc& doc, uint32_t unit);
// Undo and Redo replay the log: what they do writes no undo records.
bool IsReplayTool(uint32_t tool);
