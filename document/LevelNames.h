// Display names, naming templates and next numbers of the hierarchy levels.
// One instance lives for the whole run; new documents start with the names of
// the previous one, opened files restore their own.
#pragma once

#include <string>

class CLevelNames {
 public:
  CLevelNames() = default;
  void Reset();

  int Concatenate = 0;
  int NextNumber[6] = {};
  std::string Names[6];
  std::string Templates[6];
};

extern CLevelNames g_LevelNames;
