// gorvane-roads <folder>: writes the scripted player's roads into
// <folder>/<name>.txt (the committed ones live in tools/roads/).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/road_writer/roads.h"

// Flattens single roads and each pair's host and guest into one list, then writes a file per road,
// stopping with 1 at the first failure.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gorvane-roads <folder>\n");
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  std::error_code ec;
  // With `ec` this does not throw; a folder that could not be made shows as a failed open below.
  std::filesystem::create_directories(root, ec);
  std::vector<road_writer::Road> roads = road_writer::AllRoads();
  for (const road_writer::RoadPair& pair : road_writer::AllRoadPairs()) {
    roads.push_back(pair.host);
    roads.push_back(pair.guest);
  }
  for (const road_writer::Road& road : roads) {
    // Binary mode keeps line ends as bare newlines on Windows too.
    std::ofstream out(root / (road.name + ".txt"), std::ios::binary | std::ios::trunc);
    out << road_writer::RoadFile(road);
    if (!out) {
      std::fprintf(stderr, "gorvane-roads: cannot write %s.txt\n", road.name.c_str());
      return 1;
    }
  }
  return 0;
}
