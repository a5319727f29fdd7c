/*
 * Reads layer file headers in the order of the cartography table, pairing each listed layer's name
 * with a slot number.
 */
#include "document/InstalledLayers.h"

#include "document/Cartography.h"
#include "document/Records.h"
#include "platform/File.h"
#include "platform/Text.h"

std::vector<InstalledLayer> ListInstalledLayers(const std::string& programFolder) {
  std::vector<InstalledLayer> layers;
  std::vector<CartographyEntry> entries;
  if (!ReadCartographyTable(programFolder + kCartographyTable, entries)) return layers;
  for (const CartographyEntry& entry : entries) {
    zw::File file;
    if (!file.Open(LayerFilePath(programFolder, entry.name), zw::File::kRead)) continue;
    // Counts layers listed so far, not table rows: if the second of three files does not open, the
    // third gets slot 2.
    const int slot = static_cast<int>(layers.size()) + 1;
    if (slot >= kLayerSlots) break;  // the loader has no slot beyond these
    LayerRecord header{};
    if (file.ReadAt(0, &header, sizeof header) != sizeof header) break;
    layers.push_back({slot, zw::FieldText(header.Name, sizeof header.Name)});
  }
  return layers;
}
