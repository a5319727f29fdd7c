/*
 * Resolves the string id and passes its text to the overload taking text.
 */
#include "resources/StatusTexts.h"

#include "resources/StringTable.h"

void SetStatusText(unsigned stringId) { SetStatusText(zw::LoadString(stringId)); }

bool BeginProgress(unsigned stringId, int total) { return BeginProgress(zw::LoadString(stringId), total); }
