// The status text and the progress bar, started with a text of the string
// table.
#pragma once

#include "platform/StatusServices.h"

void SetStatusText(unsigned stringId);
bool BeginProgress(unsigned stringId, int total);
