/*
 * Puts the six level names, templates and counters back to string-table defaults.
 */
#include "document/LevelNames.h"

#include "resources/StringTable.h"

CLevelNames g_LevelNames;

void CLevelNames::Reset() {
  Concatenate = 0;
  for (int i = 0; i < 6; ++i) {
    Names[i] = zw::LoadString(2900 + i);
    Templates[i] = Names[i] + " ###";
    NextNumber[i] = 1;
  }
}
