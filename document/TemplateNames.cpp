// Default names of new hierarchy items, made from the level's naming
// template: the first run of '#' becomes the zero-padded next number, led by
// the parent's numbers when concatenation is on.
#include <climits>
#include <cstdio>

#include "document/LevelNames.h"
#include "document/ZonewrightDoc.h"
#include "platform/Text.h"

namespace {

constexpr size_t kNameChars = 19;

size_t HashRunAt(const std::string& text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] == '#') ++end;
  return end - at;
}

}  // namespace

std::string CZonewrightDoc::MakeTemplateItemName(int level) {
  const int parent = level >= LEVEL_TERRITORY && level < LEVEL_ROOT ? CurrentItem[level + 1] : 0;
  return MakeTemplateItemName(level, parent);
}

std::string CZonewrightDoc::MakeTemplateItemName(int level, int parent) {
  TemplateName.clear();
  if (level < LEVEL_TERRITORY || level > LEVEL_REGION) return TemplateName;
  const std::string& full = g_LevelNames.Templates[level];
  const std::string work = full.substr(0, kNameChars);

  std::string prefix;
  if (g_LevelNames.Concatenate && level <= LEVEL_DISTRICT && parent >= kFirstUserItem && Items &&
      parent <= ItemCount) {
    size_t total = 0;
    for (int k = LEVEL_REGION; k > level; --k) {
      const std::string& t = g_LevelNames.Templates[k];
      const size_t at = t.find('#');
      if (at != std::string::npos) total += HashRunAt(t, at);
    }
    const size_t found = g_LevelNames.Templates[level + 1].find('#');
    const size_t p = found == std::string::npos ? 0 : found;
    const std::string name = zw::FieldText(Items[parent].Name, sizeof Items[parent].Name);
    // A parent renamed to something shorter than its template simply gives
    // a shorter (or no) prefix.
    if (p < name.size()) prefix = name.substr(p, total);
  }
  const size_t n = full.size();
  if (n > kNameChars - 1) {
    prefix.clear();
  } else if (prefix.size() + n > kNameChars) {
    prefix = prefix.substr(prefix.size() - (kNameChars - n));
  }

  std::string out;
  bool numbered = false;
  for (size_t i = 0; i < work.size();) {
    const char c = work[i];
    if (c == '%') {
      ++i;
    } else if (c == '#' && !numbered) {
      const size_t run = HashRunAt(work, i);
      char digits[32];
      std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(run), g_LevelNames.NextNumber[level]);
      out += prefix;
      out += digits;
      numbered = true;
      i += run;
    } else {
      out += c;
      ++i;
    }
  }
  if (g_LevelNames.NextNumber[level] < INT_MAX) ++g_LevelNames.NextNumber[level];
  TemplateName = out;
  return TemplateName;
}
