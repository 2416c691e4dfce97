// The scripted player's roads through the sample game as pad-script files
// (tools/roads/): one road a file, its first line "# flags: ..." the
// program flags the road needs, then a line that tells what the player does
// and the script itself, built from the roads of shell/tests/scripted_roads.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace road_writer {

struct Road {
  std::string name;   // the file is <name>.txt
  std::string flags;  // gorvane flags of the road's run
  std::string about;  // what the player does
  std::string script;
  // Lines of the run's debug log, in this order, that show the road went
  // where it says.
  std::vector<std::string> reaches;
};

// Every road, in a fixed order.
std::vector<Road> AllRoads();

// Two consoles beside the session broker, each on its own road: the first
// (on the first address) named <pair>.host, the other <pair>.guest; their
// flags give each console's online identity.
struct RoadPair {
  Road host;
  Road guest;
};

// Every pair of roads, in a fixed order.
std::vector<RoadPair> AllRoadPairs();

// Where the start-up's second box (the saved game it created) has been
// answered on the fixed clock, by the road's flags: with an online identity
// the sign-in is read first, and a content scan at start-up reads the
// arriving packages too.
inline constexpr int kStartUpBoxesAnswered = 1241;
inline constexpr int kOnlineStartUpBoxesAnswered = 1330;
inline constexpr int kArrivalStartUpBoxesAnswered = 1559;
int StartUpBoxesAnswered(const std::string& flags);

// The road's entries after its start-up's two boxes counted from their
// answer ("+N", the frames the fixed clock gives them less `answered`), up
// to its next wait: a notice or a load added to the start-up moves none of
// them. A script that does not begin with the two boxes is left as it is.
std::string AnchoredToStartUpBoxes(const std::string& script, int answered);

// The road's file as tools/roads/ holds it.
std::string RoadFile(const Road& road);

// The flags of a road file: its first line after "# flags: " (empty when the
// first line is not a flags line).
std::string FlagsOfRoadFile(const std::string& file);

// Presses on pad 0 from `from` to `to`, one every `every` frames, each of a
// button drawn from a generator seeded with `seed` (the standard fixes the
// generator's sequence, so the presses are the same on every build).
std::string SeededPresses(uint32_t seed, int from, int to, int every);

}  // namespace road_writer
