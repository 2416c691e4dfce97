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
// unpressed and with the match's A presses through it
// (scripted_roads::AppendMatchPresses), which pass over its later motions,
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
constexpr StartUpFrames kStartUp = {690,   1241,  scripted_roads::kNamedModeMenuFixedFrame,    4371, 4298,
                                    12697, 12777, scripted_roads::kNewPlayerScreensFixedFrame, 1812, 14058};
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

// The entries of the match's A presses through its introduction (`shift`
// frames later), those before `fightBegun`.
std::string PressedIntro(int fightBegun, int shift = 0) {
  std::string presses;
  for (int f = scripted_roads::kMatchFirstPress + shift; f < fightBegun;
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
        std::pair{frames.pressedIntroFightBegun, PressedIntro(frames.pressedIntroFightBegun)}}) {
    const size_t at = introAt + intro.size();
    if (script.compare(introAt, intro.size(), intro) != 0 || at >= script.size()) continue;
    const std::string next = script.substr(at, script.find('\n', at) - at);
    if (IsNumberedEntry(next) && std::stoi(next) >= begun) return {at, begun};
  }
  return {};
}

// Where a road that plays one of the whole matches to its end (its script
// begins with that match's, less the close) waits for the mode menu the
// front end comes back to, and the frame it does: before its next entry,
// when that is numbered and comes once the menu takes presses. {npos, -1}
// otherwise.
WaitAnchor ModeMenuAgainAt(const std::string& script, const WaitAnchor& fight, const StartUpFrames& frames) {
  if (fight.at == std::string::npos || frames.wholeMatchModeMenu < 0) return {};
  const bool pressedIntro = fight.frame == frames.pressedIntroFightBegun;
  const std::string match = scripted_roads::WithoutClose(
      pressedIntro ? scripted_roads::WholeMatchScript() : scripted_roads::WholeMatchWithBlowsScript());
  const int menu = pressedIntro ? frames.wholeMatchModeMenu : frames.blowsMatchModeMenu;
  if (script.compare(0, match.size(), match) != 0 || match.size() >= script.size()) return {};
  const std::string next = script.substr(match.size(), script.find('\n', match.size()) - match.size());
  if (!IsNumberedEntry(next) || std::stoi(next) < menu) return {};
  return {match.size(), menu};
}

// Where a road that plays the whole match with its introduction pressed and
// then, from the mode menu it comes back to, the same match again
// (scripted_roads::TwoMatchesScript) waits for that second match's fight,
// and the frame it begins on: before its first entry once the fight has
// begun, when the entries after the menu's wait are the match's presses
// and its A presses through the introduction, shifted by
// scripted_roads::kSecondMatchShift, and one comes once the fight has begun.
// {npos, -1} otherwise.
WaitAnchor SecondFightWaitAt(const std::string& script, const WaitAnchor& menuAgain,
                             const StartUpFrames& frames) {
  if (menuAgain.at == std::string::npos || menuAgain.frame != frames.wholeMatchModeMenu ||
      frames.secondMatchFightBegun < 0)
    return {};
  const int begun = frames.secondMatchFightBegun;
  std::string match;
  scripted_roads::AppendMatchPressesByFrame(&match, scripted_roads::kSecondMatchShift);
  match += PressedIntro(begun, scripted_roads::kSecondMatchShift);
  if (script.compare(menuAgain.at, match.size(), match) != 0) return {};
  const size_t at = menuAgain.at + match.size();
  if (at >= script.size()) return {};
  const std::string next = script.substr(at, script.find('\n', at) - at);
  if (!IsNumberedEntry(next) || std::stoi(next) < begun) return {};
  return {at, begun};
}

}  // namespace

std::string AnchoredToWaits(const std::string& script, const std::string& flags) {
  const StartUpFrames frames = StartUpOf(flags);
  std::string title;
  scripted_roads::AppendTitlePresses(&title);
  if (script.compare(0, title.size() + 6, title + "box A\n") != 0) return script;
  // The window's first press that begins once the title takes START.
  int taken = scripted_roads::kTitlePressFirst;
  while (taken < frames.titleWaits) taken += scripted_roads::kTitlePressEvery;
  const int titlePress = taken - frames.titleWaits;
  std::string out = "wait screen title\n+" + std::to_string(titlePress) + " 0 START\n+" +
                    std::to_string(titlePress + scripted_roads::kTitlePressHoldFrames) + " 0\n";
  int boxes = 0;
  bool anchoring = false;
  bool newPlayerScreens = false;  // the road has waited for them after the boxes
  // The frame the entries count from: the boxes' answer, the new player's
  // screens' wait right after them, then the mode menu's wait once the
  // road has waited for it.
  int from = frames.boxesAnswered;
  const ModeMenuAnchor modeMenu = ModeMenuWaitAt(script, frames);
  const WaitAnchor fight = FightWaitAt(script, modeMenu, frames);
  const WaitAnchor menuAgain = ModeMenuAgainAt(script, fight, frames);
  const WaitAnchor secondFight = SecondFightWaitAt(script, menuAgain, frames);
  size_t at = title.size();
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
    if (at == menuAgain.at) {
      out += std::string(kModeMenuWait) + "\n";
      from = menuAgain.frame;
    }
    if (at == secondFight.at) {
      out += std::string(kFightWait) + "\n";
      from = secondFight.frame;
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
  int sinceModeMenu = 0;  // the entries after the mode menu's wait
  std::string sinceWait;  // those entries themselves
  // The entries since the last wait are the match's presses from the mode
  // menu's taking presses (`later` frames later) and A presses alone after
  // them: the wait that follows is for the fight they start.
  const auto matchThenA = [&sinceWait](int later) {
    std::string match;
    scripted_roads::AppendPressesAfterWait(&match, scripted_roads::kMatchPresses, -later);
    if (sinceWait.compare(0, match.size(), match) != 0) return false;
    for (const std::string& entry : scripted_roads::ScriptLines(sinceWait.substr(match.size())))
      if (entry.substr(entry.find(' ')) != " 0 A" && entry.substr(entry.find(' ')) != " 0") return false;
    return true;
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
      // The fight's wait after the match's presses alone: its introduction
      // was unpressed.
      const bool unpressedIntro = sinceModeMenu == 2 * int(std::size(scripted_roads::kMatchPresses));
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
             : line == kFightWait && matchThenA(0)
                 ? after(frames.namedModeMenu,
                         unpressedIntro ? frames.namedFightBegun : frames.pressedIntroFightBegun)
             // The mode menu after the whole match that the fight began.
             : line == kModeMenuWait && before == frames.pressedIntroFightBegun
                 ? after(frames.pressedIntroFightBegun, frames.wholeMatchModeMenu)
             : line == kModeMenuWait ? after(frames.namedFightBegun, frames.blowsMatchModeMenu)
                                     : -1;
      // The second match's fight after the menu the whole match came back to.
      if (line == kFightWait && from < 0 &&
          matchThenA(scripted_roads::kNamedModeMenuFixedFrame + scripted_roads::kSecondMatchShift -
                     frames.wholeMatchModeMenu))
        from = after(frames.wholeMatchModeMenu, frames.secondMatchFightBegun);
      sinceModeMenu = 0;
      sinceWait.clear();
      if (ends != nullptr && from >= 0) ends->emplace_back(number, from);
    } else if (!line.empty() && line[0] != '#') {
      ++sinceModeMenu;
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

int StartUpBoxesAnswered(const std::string& flags) { return StartUpOf(flags).boxesAnswered; }

int NewPlayerScreensFrame(const std::string& flags) { return StartUpOf(flags).newPlayerScreens; }

}  // namespace road_writer
