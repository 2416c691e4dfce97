// gorvane-sample-data <folder> [--downloads] [--text ID=TEXT ...]: writes a
// sample game-data folder, its downloadable content included (--downloads,
// which asked for it when it was left out, is still taken and changes
// nothing). Each --text gives the text of id ID in place of the sample's
// (tests that must see one changed word on a screen).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: gorvane-sample-data <folder> [--downloads] [--text ID=TEXT ...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A folder name that starts with a dash is an option given first (`--help`),
  // not a folder to fill.
  if (argc < 2 || argv[1][0] == '-') return Usage();
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--downloads") continue;
    if (option != "--text" || i + 1 == argc) return Usage();
    const std::string given = argv[++i];
    const size_t eq = given.find('=');
    char* end = nullptr;
    const unsigned long id = std::strtoul(given.c_str(), &end, 10);
    if (eq == std::string::npos || eq == 0 || end != given.c_str() + eq) return Usage();
    if (!sample_data::ReplaceSampleText(uint32_t(id), given.substr(eq + 1))) {
      std::fprintf(stderr, "gorvane-sample-data: the sample has no text %lu\n", id);
      return 2;
    }
  }
  std::string error;
  if (sample_data::GenerateSampleData(argv[1], error) != 0) {
    std::fprintf(stderr, "gorvane-sample-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
