// A road's script between its two forms: entries counted from the waits
// before them (as the files hold it) and entries numbered by the frames the
// fixed clock gives them.
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

using scripted_roads::AppendPresses;

namespace {

// Where the title screen begins to take START, where the start-up's
// second box (the saved game it created) has been answered, where the mode
// menu takes presses after the naming (scripted_roads::NamedPlayerRoad) and
// where the match that the mode menu's presses start
// (scripted_roads::kMatchPresses) begins its fight, with its introduction
// unpressed and with the match's A presses through it (every
// scripted_roads::kMatchPressEvery frames from scripted_roads::kIntroPressesAfter
// after the mode menu takes presses),
// which pass over its later motions,
// and where the mode menu takes presses again after the whole match
// (scripted_roads::WholeMatchScript, the introduction pressed) and after the
// whole match with blows (scripted_roads::WholeMatchWithBlowsScript,
// unpressed), where the new player's screens take presses after the
// boxes and again after the starting set's purchase
// (scripted_roads::BoughtSetOpenRoad), and where the fight of the match the
// mode menu starts again after the whole match begins
// (scripted_roads::TwoMatchesScript) (-1: not timed with these flags), on
// the fixed clock.
struct StartUpFrames {
  int titleWaits;
  int boxesAnswered;
  int namedModeMenu;
  int namedFightBegun;
  int pressedIntroFightBegun;
  int wholeMatchModeMenu;
  int blowsMatchModeMenu;
  int newPlayerScreens;
  int newPlayerScreensAgain;
  int secondMatchFightBegun;
};
constexpr StartUpFrames kStartUp = {690,
                                    1241,
                                    kNamedRoadWaitEnds.modeMenu,
                                    kNamedRoadWaitEnds.unpressedFight,
                                    kNamedRoadWaitEnds.pressedIntroFight,
                                    kNamedRoadWaitEnds.wholeMatchModeMenu,
                                    kNamedRoadWaitEnds.blowsMatchModeMenu,
                                    kNamedRoadWaitEnds.newPlayerScreens,
                                    1812,
                                    kNamedRoadWaitEnds.twoMatchesSecondFight};
constexpr StartUpFrames kOnlineStartUp = {705, 1330, -1, -1, -1, -1, -1, 1396, -1, -1};
constexpr StartUpFrames kArrivalStartUp = {705, 1559, -1, -1, -1, -1, -1, 1625, -1, -1};

StartUpFrames StartUpOf(const std::string& flags) {
  if (flags.find("--content_arrival_scan=") != std::string::npos) return kArrivalStartUp;
  if (flags.find("--online_xuid=") != std::string::npos) return kOnlineStartUp;
  return kStartUp;
}

// The waits of a road past the naming for the mode menu it comes to and for
// the fight of the match it starts there.
constexpr std::string_view kModeMenuWait = "wait screen mode_menu";
constexpr std::string_view kFightWait = "wait fight";

using scripted_roads::IsNumberedEntry;

// Where a road past the naming waits for the mode menu: the end of its
// naming, when the road's script begins with it and its next entry is
// numbered and comes once the menu takes presses (so it answers the menu,
// or later), or past the road's own wait for the menu right after the
// naming (`own`). npos otherwise.
struct ModeMenuAnchor {
  size_t at = std::string::npos;
  bool own = false;
};
ModeMenuAnchor ModeMenuWaitAt(const std::string& script, const StartUpFrames& frames) {
  if (frames.namedModeMenu < 0) return {};
  const std::string named = scripted_roads::NamedPlayerRoad();
  if (script.compare(0, named.size(), named) != 0) return {};
  const std::string next = script.substr(named.size(), script.find('\n', named.size()) - named.size());
  if (next == kModeMenuWait) return {named.size() + next.size() + 1, true};
  if (!IsNumberedEntry(next) || std::stoi(next) < frames.namedModeMenu) return {};
  return {named.size(), false};
}

// The entries of the match's A presses through its introduction, those
// before `fightBegun`, by frame, after the mode menu took presses on
// `modeMenu`.
std::string PressedIntro(int modeMenu, int fightBegun) {
  std::string presses;
  for (int f = modeMenu + scripted_roads::kIntroPressesAfter; f < fightBegun;
       f += scripted_roads::kMatchPressEvery)
    presses += std::to_string(f) + " 0 A\n" + std::to_string(f + scripted_roads::kPressHoldFrames) + " 0\n";
  std::string before;
  for (size_t at = 0; at < presses.size();) {
    const size_t end = presses.find('\n', at);
    const std::string line = presses.substr(at, end - at);
    at = end + 1;
    if (std::stoi(line) < fightBegun) before += line + "\n";
  }
  return before;
}

// Where a road past the mode menu's wait that starts the match from it
// waits for the fight, and the frame the fight begins on: before its first
// entry once the fight has begun, when the road's entries after the naming
// begin with the match's presses and go on with nothing (the introduction
// unpressed) or with the match's A presses through the introduction, and
// one comes once the fight has begun. {npos, -1} otherwise (the road's own
// presses in the introduction might move the fight).
struct WaitAnchor {
  size_t at = std::string::npos;
  int frame = -1;  // on the fixed clock
};
WaitAnchor FightWaitAt(const std::string& script, const ModeMenuAnchor& modeMenu,
                       const StartUpFrames& frames) {
  if (modeMenu.at == std::string::npos || frames.namedFightBegun < 0) return {};
  std::string match;
  if (modeMenu.own)
    scripted_roads::AppendPressesAfterWait(&match, scripted_roads::kMatchPresses);
  else
    scripted_roads::AppendMatchPressesByFrame(&match);
  if (script.compare(modeMenu.at, match.size(), match) != 0) return {};
  const size_t introAt = modeMenu.at + match.size();
  for (const auto& [begun, intro] :
       {std::pair{frames.namedFightBegun, std::string()},
        std::pair{frames.pressedIntroFightBegun,
                  PressedIntro(frames.namedModeMenu, frames.pressedIntroFightBegun)}}) {
    const size_t at = introAt + intro.size();
    if (script.compare(introAt, intro.size(), intro) != 0 || at >= script.size()) continue;
    const std::string next = script.substr(at, script.find('\n', at) - at);
    if (IsNumberedEntry(next) && std::stoi(next) >= begun) return {at, begun};
  }
  return {};
}

// The size of the title's press the script begins with (its wait, START
// counted from it and the release); 0 when it begins otherwise.
size_t TitlePressSize(const std::string& script) {
  const std::string wait = std::string(scripted_roads::kTitleWait) + "\n";
  if (script.compare(0, wait.size(), wait) != 0) return 0;
  size_t at = wait.size();
  for (int i = 0; i < 2; ++i) {
    const size_t end = script.find('\n', at);
    if (end == std::string::npos || script[at] != '+') return 0;
    at = end + 1;
  }
  return at;
}

}  // namespace

std::string AnchoredToWaits(const std::string& script, const std::string& flags) {
  const StartUpFrames frames = StartUpOf(flags);
  const size_t titleSize = TitlePressSize(script);
  if (titleSize == 0 || script.compare(titleSize, 6, "box A\n") != 0) return script;
  std::string out = script.substr(0, titleSize);
  int boxes = 0;
  bool anchoring = false;
  bool newPlayerScreens = false;  // the road has waited for them after the boxes
  // The frame the entries count from: the boxes' answer, the new player's
  // screens' wait right after them, then the mode menu's wait once the
  // road has waited for it.
  int from = frames.boxesAnswered;
  const ModeMenuAnchor modeMenu = ModeMenuWaitAt(script, frames);
  const WaitAnchor fight = FightWaitAt(script, modeMenu, frames);
  size_t at = titleSize;
  while (at < script.size()) {
    if (at == modeMenu.at) {
      // The naming waits for the new player's screens itself: its road's
      // entries count from the mode menu's wait again.
      if (!modeMenu.own) out += std::string(kModeMenuWait) + "\n";
      from = frames.namedModeMenu;
      anchoring = true;
    }
    if (at == fight.at) {
      out += std::string(kFightWait) + "\n";
      from = fight.frame;
    }
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    const bool numbered = IsNumberedEntry(line);
    if (!numbered && !line.empty() && line[0] != '#' && line[0] != '+') {
      // A wait: the start-up's boxes are the script's first two; the new
      // player's screens' right after them count the entries on from
      // their taking presses.
      if (anchoring && !newPlayerScreens && from == frames.boxesAnswered &&
          line == scripted_roads::kSetBWait && frames.newPlayerScreens >= 0) {
        newPlayerScreens = true;
        from = frames.newPlayerScreens;
      } else if (anchoring || boxes < 0) {
        anchoring = false;
        boxes = -1;
      } else if (line.compare(0, 4, "box ") == 0 && ++boxes == 2) {
        anchoring = true;
      } else if (line.compare(0, 4, "box ") != 0) {
        boxes = -1;
      }
    }
    if (anchoring && numbered && std::stoi(line) >= from)
      out += scripted_roads::EntryCountedFrom(line, from) + "\n";
    else
      out += line + "\n";
  }
  return out;
}

namespace {

constexpr std::string_view kStartedAgain = "started again";

// The frames the fixed clock ends the waits of the script's game started
// again on, when they are those of scripted_roads::StartedAgainRoad: its
// start's, then its session's or its automatic match's. None otherwise.
std::vector<int> StartedAgainWaitEnds(const std::string& script) {
  std::vector<std::string> waits;
  bool startedAgain = false;
  for (const std::string& line : scripted_roads::ScriptLines(script)) {
    if (line == kStartedAgain)
      startedAgain = true;
    else if (startedAgain && !line.empty() && line[0] != '#' && line[0] != '+' && !IsNumberedEntry(line))
      waits.push_back(line);
  }
  for (const auto& [then, thenCount] : {std::pair{scripted_roads::kStartedAgainSessionWaits,
                                                  std::size(scripted_roads::kStartedAgainSessionWaits)},
                                        std::pair{scripted_roads::kStartedAgainAutomaticWaits,
                                                  std::size(scripted_roads::kStartedAgainAutomaticWaits)}}) {
    std::vector<scripted_roads::StartedAgainWait> known(std::begin(scripted_roads::kStartedAgainStartWaits),
                                                        std::end(scripted_roads::kStartedAgainStartWaits));
    known.insert(known.end(), then, then + thenCount);
    if (known.size() != waits.size()) continue;
    std::vector<int> ends;
    for (size_t i = 0; i < known.size() && waits[i] == known[i].wait; ++i) ends.push_back(known[i].end);
    if (ends.size() == known.size()) return ends;
  }
  return {};
}

// Where the mode menu takes presses again after a match whose fight began
// on `fight` and whose end screens the A presses every `every` frames from
// `runAfter` after the fight's start confirm, on the fixed clock: the whole
// match, the one with blows, the settle's, the knock-out and the two-match
// road's second match. (A in the fight kicks: the same presses at another
// pace play another match.)
struct MatchEnd {
  int fight;
  int runAfter;
  int every;
  int modeMenu;
};
constexpr NamedRoadWaitEnds kEnds = kNamedRoadWaitEnds;
constexpr MatchEnd kMatchEnds[] = {
    {kEnds.pressedIntroFight, scripted_roads::kFightPressesAfter, scripted_roads::kFightPressEvery,
     kEnds.wholeMatchModeMenu},
    {kEnds.unpressedFight, scripted_roads::kBlowsAfter + scripted_roads::kBlowsResumeAfter,
     scripted_roads::kMatchPressEvery, kEnds.blowsMatchModeMenu},
    {kEnds.unpressedFight, scripted_roads::kSettleResumeAfter, scripted_roads::kMatchPressEvery,
     kEnds.settleMatchModeMenu},
    {kEnds.unpressedFight, scripted_roads::kKnockOutPunchesEnd, scripted_roads::kMatchPressEvery,
     kEnds.knockOutModeMenu},
    {kEnds.twoMatchesSecondFight, scripted_roads::kFightPressesAfter, scripted_roads::kFightPressEvery,
     kEnds.twoMatchesSecondModeMenu},
};
int MatchEndModeMenu(int fight, int runAfter, int every) {
  for (const MatchEnd& e : kMatchEnds)
    if (fight >= 0 && e.fight == fight && e.runAfter == runAfter && e.every == every) return e.modeMenu;
  return -1;
}

// Whether the entry holds A on its pad.
bool HoldsA(const std::string& line) {
  const size_t pad = line.find(' ');
  return pad != std::string::npos &&
         (line.find(" A ", pad + 1) != std::string::npos || line.compare(line.size() - 2, 2, " A") == 0);
}

// ByFixedClock, and the frames the fixed clock ends the waits it knows on
// (into `ends`, by line from 1, when given).
std::string FixedClockOf(const std::string& script, const std::string& flags,
                         std::vector<std::pair<int, int>>* ends) {
  const StartUpFrames frames = StartUpOf(flags);
  if (script.find("wait screen title\n") == std::string::npos) return script;
  const std::vector<int> againEnds = StartedAgainWaitEnds(script);
  size_t again = 0;  // the game started again's next wait, once it plays
  bool startedAgain = false;
  std::string out;
  int number = 0;
  int waits = 0;         // the title's, the start-up's boxes, then set B's
  int startUpBoxes = 0;  // the waits after the title's that are boxes
  int from = -1;
  int sinceModeMenu = 0;      // the entries after the mode menu's wait
  std::string sinceWait;      // those entries themselves
  bool introPressed = false;  // A among them after the match's presses
  int runAfter = -1;          // where the last press every few frames began, after its wait
  int runEvery = -1;          // and its pace
  // The entries since the last wait begin with the match's presses from
  // the mode menu's taking presses: the fight wait that follows is for the
  // match they start.
  const auto afterMatchPresses = [&sinceWait] {
    std::string match;
    scripted_roads::AppendPressesAfterWait(&match, scripted_roads::kMatchPresses);
    return sinceWait.compare(0, match.size(), match) == 0;
  };
  size_t at = 0;
  while (at < script.size()) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    ++number;
    const bool wait = !line.empty() && line[0] != '#' && line[0] != '+' && !IsNumberedEntry(line);
    if (line == kStartedAgain) {
      // The game started again counts from its own waits.
      startedAgain = true;
      from = -1;
    } else if (startedAgain) {
      if (wait) from = again < againEnds.size() ? againEnds[again++] : -1;
      if (wait && ends != nullptr && from >= 0) ends->emplace_back(number, from);
    } else if (wait) {
      ++waits;
      if ((waits == 2 || waits == 3) && (line.compare(0, 4, "box ") == 0 || line == "wait box"))
        ++startUpBoxes;
      // The mode menu's wait after the naming's presses alone.
      const bool afterNaming = sinceModeMenu == 2 * int(std::size(scripted_roads::kNamingPresses));
      // The fight's wait after the match's presses with no A after them:
      // its introduction was unpressed.
      const bool unpressedIntro = !introPressed;
      // Each wait past the boxes is known by the one before it.
      const int before = from;
      const auto after = [&](int known, int frame) { return known >= 0 && before == known ? frame : -1; };
      from = waits == 1                        ? frames.titleWaits
             : waits == 3 && startUpBoxes == 2 ? frames.boxesAnswered
             : line == scripted_roads::kSetBWait && waits == 4
                 ? after(frames.boxesAnswered, frames.newPlayerScreens)
             : line == scripted_roads::kSetBWait && waits == 5
                 ? after(frames.newPlayerScreens, frames.newPlayerScreensAgain)
             : line == kModeMenuWait && afterNaming ? after(frames.newPlayerScreens, frames.namedModeMenu)
             : line == kFightWait && afterMatchPresses()
                 ? after(frames.namedModeMenu,
                         unpressedIntro ? frames.namedFightBegun : frames.pressedIntroFightBegun)
             // The mode menu after the match that the fight began.
             : line == kModeMenuWait && frames.namedModeMenu >= 0
                 ? MatchEndModeMenu(before, runAfter, runEvery)
                 : -1;
      // The second match's fight after the menu the whole match came back
      // to (the match's presses and those through its introduction), and
      // the knock-out's menu's match.
      if (line == kFightWait && from < 0 &&
          sinceModeMenu == 2 * int(std::size(scripted_roads::kMatchPresses)) + 1)
        from = after(frames.wholeMatchModeMenu, frames.secondMatchFightBegun);
      if (line == kFightWait && from < 0 && frames.namedModeMenu >= 0)
        from = after(kEnds.knockOutModeMenu, kEnds.knockOutSecondFight);
      sinceModeMenu = 0;
      introPressed = false;
      runAfter = runEvery = -1;
      sinceWait.clear();
      if (ends != nullptr && from >= 0) ends->emplace_back(number, from);
    } else if (!line.empty() && line[0] != '#') {
      if (++sinceModeMenu > 2 * int(std::size(scripted_roads::kMatchPresses)) && HoldsA(line))
        introPressed = true;
      if (const size_t every = line.find(" every "); line[0] == '+' && every != std::string::npos) {
        runAfter = std::stoi(line.substr(1));
        runEvery = std::stoi(line.substr(every + 7));
      }
      sinceWait += line + "\n";
    }
    if (!line.empty() && line[0] == '+' && from >= 0)
      out += std::to_string(std::stoi(line.substr(1)) + from) + line.substr(line.find(' ')) + "\n";
    else
      out += line + "\n";
  }
  return out;
}

}  // namespace

std::string ByFixedClock(const std::string& script, const std::string& flags) {
  return FixedClockOf(script, flags, nullptr);
}

std::vector<std::pair<int, int>> FixedClockWaitEnds(const std::string& script, const std::string& flags) {
  std::vector<std::pair<int, int>> ends;
  FixedClockOf(script, flags, &ends);
  return ends;
}

int LastFixedClockWaitEnd(const std::string& script, const std::string& flags) {
  const std::vector<std::pair<int, int>> ends = FixedClockWaitEnds(AnchoredToWaits(script, flags), flags);
  return ends.empty() ? -1 : ends.back().second;
}

int FixedClockCloseFrame(const std::string& script, const std::string& flags) {
  const std::vector<std::string> lines =
      scripted_roads::ScriptLines(ByFixedClock(AnchoredToWaits(script, flags), flags));
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->empty()) continue;
    const std::string_view close = " close";
    const bool closes = line->size() > close.size() && line->ends_with(close);
    return closes && IsNumberedEntry(*line) ? std::stoi(*line) : -1;
  }
  return -1;
}

std::string EntriesBeforeFrame(const std::string& script, const std::string& flags, int frame) {
  const std::string waited = AnchoredToWaits(script, flags);
  std::vector<std::pair<int, int>> ends;
  const std::string byFrame = FixedClockOf(waited, flags, &ends);
  std::string cut;
  int number = 0;
  size_t end = 0;
  for (const std::string& line : scripted_roads::ScriptLines(byFrame)) {
    ++number;
    while (end < ends.size() && ends[end].first < number) ++end;
    // A wait the fixed clock ends at the frame or later, and an entry there.
    if (end < ends.size() && ends[end].first == number && ends[end].second >= frame) break;
    if (IsNumberedEntry(line) && std::stoi(line) >= frame) break;
    if (!line.empty()) cut += line + "\n";
  }
  return cut;
}

int StartUpBoxesAnswered(const std::string& flags) { return StartUpOf(flags).boxesAnswered; }

int NewPlayerScreensFrame(const std::string& flags) { return StartUpOf(flags).newPlayerScreens; }

}  // namespace road_writer
