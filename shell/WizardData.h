// What the start-up wizard's pages share while it runs: the link chosen on
// the data-source page and its settings, the creation method, and the map
// layers of the cartography as the document numbers its layer slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataLink;

// The data-source page's record of the linked table. Names and paths are
// kept whole, so the finish reopens exactly the file that was linked.
struct DataLinkSettings {
  int32_t SourceType = 0;
  int16_t LinkField = -1;  // column of the geographic code
  int16_t MapLayer = -1;   // layer slot, counted from 1
  std::string FileName;
  std::string FileTitle;
  std::string Table;
  std::string Path;
};

// Creation methods: the ids of the choices that select them.
enum WizardMethod : int {
  METHOD_NONE = 0,
  METHOD_OPEN = 1044,
  METHOD_RESTORE = 1046,
  METHOD_FROM_SCRATCH = 1188,
  METHOD_FROM_TABLE = 1189,
};

extern bool g_DataSourceOnly;
extern int g_WizardMethod;
extern CDataLink* g_pAlignLink;
extern DataLinkSettings* g_pAlignLinkSettings;

// One layer of "mapcart.tbl" whose layer file opens.
struct WizardLayer {
  int32_t slot = 0;  // its count among those layers, from 1
  uint32_t flags = 0;
  std::string displayName;
};

// The layers in table order. A table that cannot be read gives none; a
// layer file shorter than its header counts but has no flags.
std::vector<WizardLayer> ReadWizardLayers(const std::string& programFolder);
// The first alignment candidate's slot, -1 when there is none.
int32_t DefaultAlignmentLayer(const std::vector<WizardLayer>& layers);
