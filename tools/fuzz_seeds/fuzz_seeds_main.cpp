// gorvane-fuzz-seeds <folder>: writes the fuzz targets' seeds into
// <folder>/<target>/<name> (the committed ones live in fuzz/seeds/).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/fuzz_seeds/fuzz_seeds.h"

// Exits with 2 on a wrong argument count and 1 at the first seed that fails, leaving the files
// already written in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gorvane-fuzz-seeds <folder>\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (const fuzz_seeds::Seed& seed : fuzz_seeds::AllSeeds()) {
    // Taking the error code keeps a failure here from throwing; the stream below then fails to
    // open and reports it.
    std::error_code ec;
    std::filesystem::create_directories(root / seed.target, ec);
    // Truncation drops the tail of a longer old seed.
    std::ofstream out(root / seed.target / seed.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "gorvane-fuzz-seeds: cannot write %s/%s\n", seed.target.c_str(),
                   seed.name.c_str());
      return 1;
    }
  }
  return 0;
}
