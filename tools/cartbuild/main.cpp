// zw_cartbuild: writes the program's cartography from public boundary files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/cartbuild/CartBuild.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: zw_cartbuild [--states FILE [--states-layer NAME]]\n"
               "                    [--counties FILE [--counties-layer NAME]]\n"
               "                    [--zips FILE] [--id-field NAME] [--name-field NAME]\n"
               "                    [--exclude-states N,N,...] --out DIR\n"
               "Writes DIR/mapcart.tbl and DIR/Maps/*.zwc.\n");
}

}  // namespace

// Returns 2 for a bad command line, 1 when the build reports an error and 0 on success.
int main(int argc, char** argv) {
  zw::cartbuild::Options options;
  struct Flag {
    const char* name;
    std::string* value;
  };
  // Each entry points into options, so a matched flag writes its value straight into the struct; a
  // repeated flag keeps the last value.
  const Flag flags[] = {
      {"--states", &options.statesPath},     {"--states-layer", &options.statesLayer},
      {"--counties", &options.countiesPath}, {"--counties-layer", &options.countiesLayer},
      {"--zips", &options.zipsPath},         {"--out", &options.outDir},
      {"--id-field", &options.idField},      {"--name-field", &options.nameField},
  };
  std::string exclude;
  for (int i = 1; i < argc; ++i) {
    // When this flag comes last with no value, the test fails and the table lookup below finds no
    // match, so the usage text is shown.
    if (std::strcmp(argv[i], "--exclude-states") == 0 && i + 1 < argc) {
      exclude = argv[++i];
      continue;
    }
    const Flag* match = nullptr;
    for (const Flag& f : flags)
      if (std::strcmp(argv[i], f.name) == 0) match = &f;
    if (match == nullptr || i + 1 >= argc) {
      Usage();
      return 2;
    }
    *match->value = argv[++i];
  }
  // For "2,15" the first pass pushes 2 and moves pos to 2; the second finds no comma, takes the
  // end as 4, pushes 15 and leaves pos at 5, which ends the loop. A trailing comma adds no entry.
  for (size_t pos = 0; pos < exclude.size();) {
    size_t comma = exclude.find(',', pos);
    if (comma == std::string::npos) comma = exclude.size();
    options.excludeStates.push_back(std::atoi(exclude.substr(pos, comma - pos).c_str()));
    pos = comma + 1;
  }
  if (options.outDir.empty()) {
    Usage();
    return 2;
  }
  const zw::cartbuild::Result result = zw::cartbuild::BuildCartography(options);
  // Printed before the error check, so the layers present in a failed result are still reported.
  for (const auto& layer : result.layers) {
    std::printf("%s: %u units written", layer.name.c_str(), layer.units);
    if (layer.skipped != 0) std::printf(", %u left out", layer.skipped);
    std::printf("\n");
  }
  if (!result.ok) {
    std::fprintf(stderr, "zw_cartbuild: %s\n", result.error.c_str());
    return 1;
  }
  return 0;
}
