// The seed inputs of the fuzz targets, made by the project's fixture
// writers: for each target, named files in the form its input takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_seeds {

struct Seed {
  std::string target;  // fuzz target, e.g. "fuzz_pach"
  std::string name;    // file name inside fuzz/seeds/<target>/
  std::vector<uint8_t> bytes;
};

// Every seed of every target, in a fixed order.
std::vector<Seed> AllSeeds();

}  // namespace fuzz_seeds
