/*
 * Assembles an old-format document in memory from public fields that a test may change up to the
 * last moment. The Add methods and SetView only fill records; nothing is laid out until Build
 * writes the blocks one after another, with the version deciding which blocks exist and how long
 * the tables are. Bytes and BlockEnds both run Build on the same fields, so the offsets fit the
 * bytes as long as no field changes between the two calls.
 */
#include "tests/support/LegacyFileBuilder.h"

#include <cstring>

#include "platform/Text.h"
#include "tests/support/JournalFixture.h"

namespace zw::test {

namespace {

// Collects values as their raw memory bytes, in the machine's own byte order and with no padding
// between them.
class Out {
 public:
  void Put(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  template <typename T>
  void Value(T v) {
    Put(&v, sizeof v);
  }
  // A negative storedLength stores the text's own size. Any other value is stored as given while
  // the bytes stay the same: "Unit" with 9 stores the length 9 followed by 4 bytes.
  void Text(const std::string& text, int64_t storedLength) {
    Value<uint32_t>(storedLength >= 0 ? static_cast<uint32_t>(storedLength) : static_cast<uint32_t>(text.size()));
    Put(text.data(), text.size());
  }
  std::vector<uint8_t> bytes;
};

zw::legacy::ItemRecord FixedRecord(int level, int parent) {
  zw::legacy::ItemRecord r{};
  zw::CopyToField(r.Name, sizeof r.Name, "Unassigned");
  r.Level = static_cast<int16_t>(level);
  r.Parent = static_cast<int16_t>(parent);
  r.Flags = zw::legacy::LEGACY_ITEM_DISPLAYED | zw::legacy::LEGACY_ITEM_EMPTY;
  r.Colour = 0xDFDFDF;
  return r;
}

}  // namespace

LegacyFileBuilder::LegacyFileBuilder(uint32_t v) : version(v) {
  // Record numbers start at 1, so the district's parent 1 is the region and the territory's parent
  // 2 is the district.
  items.push_back(FixedRecord(LEVEL_REGION, 0));
  items.push_back(FixedRecord(LEVEL_DISTRICT, 1));
  items.push_back(FixedRecord(LEVEL_TERRITORY, 2));
  // -1 marks a free place in the draw order; AddLayer looks for it.
  for (int32_t& d : drawOrder) d = -1;
  const float limits[5] = {360, 50, 10, 2, 0.4f};
  // Five floats, filling bytes 224 to 243 of the view block.
  std::memcpy(view + 224, limits, sizeof limits);
  SetView(3.0f, 0.5f, 0.9f, 0);
}

int LegacyFileBuilder::AddItem(int level, int parent, const std::string& name, COLORREF colour, uint32_t flags) {
  zw::legacy::ItemRecord r{};
  zw::CopyToField(r.Code, sizeof r.Code, "OLD");
  zw::CopyToField(r.Name, sizeof r.Name, name);
  // The count before the append makes each item's values differ: the first item added after the
  // three fixed ones gets LabelX 3, Created 1000003 and Changed 2000003, and is returned as number
  // 4.
  r.Geometry.LabelX = static_cast<float>(items.size());
  r.Level = static_cast<int16_t>(level);
  r.Parent = static_cast<int16_t>(parent);
  r.Flags = flags;
  r.Colour = colour;
  r.Created = 1000000 + static_cast<Time32>(items.size());
  r.Changed = 2000000 + static_cast<Time32>(items.size());
  items.push_back(r);
  return static_cast<int>(items.size());
}

void LegacyFileBuilder::AddUnit(const std::string& code, int layerCode, int item, uint32_t orderKey, uint32_t flags) {
  zw::legacy::UnitRecord r{};
  zw::CopyToField(r.Code, sizeof r.Code, code);
  r.LayerCode = layerCode;
  r.Item = static_cast<int16_t>(item);
  r.OrderKey = orderKey;
  r.Flags = flags;
  units.push_back(r);
}

void LegacyFileBuilder::AddLayer(int slot, const std::string& displayName, uint32_t flags, COLORREF lineColour) {
  LayerRecord& layer = layers[slot];
  zw::CopyToField(layer.DisplayName, sizeof layer.DisplayName, displayName);
  zw::CopyToField(layer.Name, sizeof layer.Name, displayName);
  layer.Flags = flags;
  layer.LineColour = lineColour;
  // The layer takes the first free place, so the draw order follows the order of the calls and not
  // the slot numbers. Calling twice for one slot overwrites its record but lists it twice.
  for (int32_t& d : drawOrder) {
    if (d == -1) {
      d = slot;
      break;
    }
  }
}

// Also resets the selections and the current level, so a test that changes those through PutInView
// must do so after this call.
void LegacyFileBuilder::SetView(float centerX, float centerY, float zoom, uint32_t flags, int32_t alignmentLayer) {
  PutInView<int32_t>(0, alignmentLayer);
  PutInView<int32_t>(16, -1);  // no shape, text or pushpin selected
  PutInView<int32_t>(20, -1);
  PutInView<int32_t>(24, -1);
  PutInView<int32_t>(32, LEVEL_TERRITORY);
  PutInView<float>(200, centerX);
  PutInView<float>(204, centerY);
  PutInView<float>(220, zoom);
  PutInView<uint32_t>(376, flags);
}

// Each call of end() notes the size so far, which is the offset just behind the block written
// last. A version with a banner gives 11 ends, one without gives 10, as it has no level styles.
std::vector<uint8_t> LegacyFileBuilder::Build(std::vector<size_t>* ends) const {
  Out out;
  auto end = [&] {
    if (ends) ends->push_back(out.bytes.size());
  };
  out.Value(version);
  out.Value(edition);
  const bool banner = version >= zw::legacy::kFirstBannerVersion;
  if (banner) {
    char text[zw::legacy::kBannerSize] = "Zonewright v1.1";
    out.Put(text, sizeof text);
  }
  end();
  for (int k = 0; k < 6; ++k) {
    // Without a banner the first level block starts at the version: its
    // current item is the version and its first ignored word the edition.
    if (k > 0 || banner) {
      out.Value<int32_t>(currentItems[k]);
      out.Value<int32_t>(0);
    }
    out.Value<int32_t>(0);
    out.Text(levelNames[k], levelNameLengthOverride[k]);
  }
  end();
  // An override changes only the stored count; the records that follow are still all those in
  // items.
  out.Value<uint32_t>(itemCountOverride ? itemCountOverride : static_cast<uint32_t>(items.size()));
  out.Put(items.data(), items.size() * sizeof(zw::legacy::ItemRecord));
  end();
  out.Value<uint32_t>(static_cast<uint32_t>(units.size()));
  out.Put(units.data(), units.size() * sizeof(zw::legacy::UnitRecord));
  end();
  out.Put(pushpins, sizeof pushpins);
  end();
  const int textCount = version < zw::legacy::kFirstFullTextsVersion ? 100 : 500;
  for (int i = 0; i < textCount; ++i) {
    out.Value(texts[i]);
    // An override of 0 means none here and becomes -1 for Text, so a stored length of 0 cannot be
    // forced on a non-empty string.
    out.Text(textStrings[i], textLengthOverride[i] ? static_cast<int64_t>(textLengthOverride[i]) : -1);
  }
  end();
  out.Put(symbols, sizeof symbols);
  end();
  // Versions with the short tables get slots 0 to 20 only; a layer added in slot 21 or above is
  // then left out of the file.
  const size_t slots = version < zw::legacy::kFirstFullLayersVersion ? 21 : kLayerSlots;
  out.Put(drawOrder, slots * sizeof(int32_t));
  end();
  out.Put(layers, slots * sizeof(LayerRecord));
  end();
  if (banner) {
    out.Put(levelStyles, sizeof levelStyles);
    end();
  }
  out.Put(view, sizeof view);
  end();
  return out.bytes;
}

std::vector<uint8_t> LegacyFileBuilder::Bytes() const { return Build(nullptr); }

std::vector<size_t> LegacyFileBuilder::BlockEnds() const {
  std::vector<size_t> ends;
  Build(&ends);
  return ends;
}

bool LegacyFileBuilder::WriteTo(const std::string& path) const { return WriteBytes(path, Bytes()); }

}  // namespace zw::test
