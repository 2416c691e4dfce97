// gorvane-sample-data <folder>: writes a sample game-data folder.
#include <cstdio>
#include <string>

#include "tools/sample_data/sample_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gorvane-sample-data <folder>\n");
    return 2;
  }
  std::string error;
  if (sample_data::GenerateSampleData(argv[1], error) != 0) {
    std::fprintf(stderr, "gorvane-sample-data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
