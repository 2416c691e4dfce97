// The scripted player's roads through the sample game as pad-script files
// (tools/roads/): one road a file, its first line "# flags: ..." the
// program flags the road needs, then a line that tells what the player does
// and the script itself, built from the roads of shell/tests/scripted_roads.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// The road's script as its file holds it: a road that begins with the
// title's press (its wait for the title screen and START counted from it)
// and the start-up's two boxes counts its entries after the boxes from
// their answer ("+N", the frames the fixed clock gives them less that
// answer's), up to its next wait; so a notice or a load added to the
// start-up moves none of them; a road that waits for the new player's
// screens right after the boxes counts its numbered entries after that
// wait from its end. A road that goes on from the naming
// (scripted_roads::NamedPlayerRoad) at the mode menu waits for the menu to
// take presses after the naming's last press and counts its later entries
// from there, so the naming's save moves none of them either; one that
// starts the match there (scripted_roads::kMatchPresses) waits for its fight
// to begin and counts its entries from then on from the fight (the whole
// matches' roads wait for their fights and for the mode menu after them
// themselves). Any other script is left as it is. `flags`
// are the road's: with an online identity the sign-in is read first, and a
// content scan at start-up reads the arriving packages too.
std::string AnchoredToWaits(const std::string& script, const std::string& flags);

// The other way: the road's script with the entries that count from the
// title's wait, the start-up's boxes, the mode menu's wait after the naming
// the fight's after it, the mode menu's after the match (the whole match,
// with blows, with the settle, the knock-out), the second match's fight
// after that (the two-match road's, the knock-out's) and the mode menu's
// after the two-match road's second match, and the new
// player's screens' before and after the starting set's purchase numbered by
// the frames the fixed
// clock gives them, for a test that picks its pictures' frames before the
// run.
std::string ByFixedClock(const std::string& script, const std::string& flags);

// The waits of the road's script whose ends ByFixedClock counts from, each
// as {its line (from 1), the frame the fixed clock ends it on}, in order:
// a run on the fixed clock ends each there.
std::vector<std::pair<int, int>> FixedClockWaitEnds(const std::string& script, const std::string& flags);

// The frame the fixed clock ends the road's last wait that ByFixedClock
// counts from on (-1: it knows none), and the frame it plays the road's
// close on (its last line, `close` or `+N close`; -1 when it ends
// otherwise), for a test that picks its frames before the run; the script
// in either form (as AnchoredToWaits takes it).
int LastFixedClockWaitEnd(const std::string& script, const std::string& flags);
int FixedClockCloseFrame(const std::string& script, const std::string& flags);

// The road's entries that the fixed clock plays before `frame`, numbered by
// the frames it gives them (ByFixedClock of the road's file form): its
// script up to its first entry at or after that frame, or its first wait
// the fixed clock ends there or later; for a test that plays only the
// road's first part and then its own entries.
std::string EntriesBeforeFrame(const std::string& script, const std::string& flags, int frame);

// The frame the fixed clock gives the answer of the start-up's boxes of a
// road with these flags: a road's entries after the boxes count from it.
int StartUpBoxesAnswered(const std::string& flags);

// The frame the fixed clock ends a road's wait for the new player's screens
// after the start-up's boxes on (`wait screen set_b`), with these flags: a
// road's entries after it count from it.
int NewPlayerScreensFrame(const std::string& flags);

// The frames the fixed clock ends these waits of the roads without an
// online identity on (shell_roads_test checks each road's run ended them
// there): the new player's screens' after the start-up's boxes, the mode
// menu's after the naming (scripted_roads::NamedPlayerRoad),
// the fight's of the match its presses start (scripted_roads::kMatchPresses)
// with the introduction unpressed and with the match's A presses through it
// (scripted_roads::kIntroPressesAfter), the mode menu's after the whole
// match (scripted_roads::WholeMatchScript), after the one with blows, after
// the one with a settle (scripted_roads::SettleNoticeScript) and after the
// knock-out, the fight's of the match the knock-out's menu starts
// again, and the second match's fight and mode menu on the two-match road.
// For the tables of pictures chosen before a run; a test that reads a run
// takes the frames from its log.
struct NamedRoadWaitEnds {
  int newPlayerScreens;
  int modeMenu;
  int unpressedFight;
  int pressedIntroFight;
  int wholeMatchModeMenu;
  int blowsMatchModeMenu;
  int settleMatchModeMenu;
  int knockOutModeMenu;
  int knockOutSecondFight;
  int twoMatchesSecondFight;
  int twoMatchesSecondModeMenu;
};
inline constexpr NamedRoadWaitEnds kNamedRoadWaitEnds = {1307, 3255,  4444,  4338,  12817, 14600,
                                                         8370, 14211, 14692, 14178, 22657};
// The same, with an online identity, of the online roads' waits
// (scripted_roads::OnlineSearchRoad): the mode menu's (a frame later on a
// console started into an invitation, whose start-up reads its launch
// data) and the entry search's opening after the online menu's second
// choice or its first, which open it alike.
struct OnlineRoadWaitEnds {
  int modeMenu;
  int invitedModeMenu;
  int entrySearch;
};
inline constexpr OnlineRoadWaitEnds kOnlineRoadWaitEnds = {3255, 3256, 3854};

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
