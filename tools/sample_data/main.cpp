// gorvane-sample-data <folder> [--downloads]: writes a sample game-data
// folder, its downloadable content included (--downloads, which asked for
// it when it was left out, is still taken and changes nothing).
#include <cstdio>
#include <string>

#include "tools/sample_data/sample_data.h"

int main(int argc, char** argv) {
  const bool downloads = argc == 3 && std::string(argv[2]) == "--downloads";
  if (argc != 2 && !downloads) {
    std::fprintf(stderr, "usage: gorvane-sample-data <folder> [--downloads]\n");
    return 2;
  }
  std::string error;
  if (sample_data::GenerateSampleData(argv[1], error) != 0) {
    std::fprintf(stderr, "gorvane-sample-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
