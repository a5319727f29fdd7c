// A road's class and route number, read from the name in the unit record:
// "I-" Interstates, "Us Hwy" US highways, "State Hwy" state highways. Names
// fill their 20 bytes without a NUL at times; they are read to the field's end.
#include <cstring>

#include "mapview/ZonewrightView.h"

namespace {

struct RoadPrefix {
  const char* prefix;
  size_t cut;  // characters the route number leaves out
};
// By class, 1 to 3; class 4 is everything else.
constexpr RoadPrefix kPrefixes[] = {{"I-", 2}, {"Us Hwy", 7}, {"State Hwy", 10}};

std::string NameOf(const LayerFileUnit& record) {
  return std::string(record.Name, strnlen(record.Name, sizeof record.Name));
}

}  // namespace

int CZonewrightView::GetRoadClass() const {
  const std::string name = NameOf(CurUnitRec);
  for (size_t c = 0; c < std::size(kPrefixes); ++c)
    if (name.compare(0, std::strlen(kPrefixes[c].prefix), kPrefixes[c].prefix) == 0) return static_cast<int>(c) + 1;
  return 4;
}

std::string CZonewrightView::GetRouteNumber() const {
  const std::string name = NameOf(CurUnitRec);
  const int roadClass = GetRoadClass();
  if (roadClass == 4) return name;
  const size_t cut = kPrefixes[roadClass - 1].cut;
  return name.size() > cut ? name.substr(cut) : std::string();
}
