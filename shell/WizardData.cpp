/*
 * Holds the variables the wizard's pages share and reads the cartography's layers into a numbered
 * list, from which the default alignment layer is then picked by its flag.
 */
#include "shell/WizardData.h"

#include "document/Cartography.h"
#include "document/Records.h"
#include "platform/File.h"
#include "platform/Text.h"

bool g_DataSourceOnly = false;
int g_WizardMethod = METHOD_NONE;
CDataLink* g_pAlignLink = nullptr;
DataLinkSettings* g_pAlignLinkSettings = nullptr;

std::vector<WizardLayer> ReadWizardLayers(const std::string& programFolder) {
  std::vector<WizardLayer> layers;
  std::vector<CartographyEntry> entries;
  if (!ReadCartographyTable(programFolder + kCartographyTable, entries)) return layers;
  for (const CartographyEntry& entry : entries) {
    // The next slot would be size + 1, and slot 0 is not given out: if kLayerSlots were 10, slots
    // 1 to 9 would be filled.
    if (static_cast<int>(layers.size()) + 1 >= kLayerSlots) break;  // as the loader: the slots are full
    zw::File file;
    // A layer that does not open takes no slot, so the later ones move up: with the second of
    // three absent, the third gets slot 2.
    if (!file.Open(LayerFilePath(programFolder, entry.name), zw::File::kRead)) continue;
    WizardLayer layer;
    layer.slot = static_cast<int32_t>(layers.size()) + 1;
    LayerRecord header{};
    if (file.Read(&header, sizeof header) == sizeof header) {
      layer.flags = header.Flags;
      layer.displayName = zw::FieldText(header.DisplayName, sizeof header.DisplayName);
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

int32_t DefaultAlignmentLayer(const std::vector<WizardLayer>& layers) {
  for (const WizardLayer& layer : layers)
    if (layer.flags & LAYER_ALIGNMENT_CANDIDATE) return layer.slot;
  return -1;
}
