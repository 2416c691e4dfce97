// Pad scripts of the scripted player's roads through the sample game, shared
// by the process tests and the benchmarks that run `gorvane` as a child.
#pragma once

#include <string>

namespace scripted_roads {

struct ScriptPress {
  int frame;
  const char* button;
};

// Each press is held four frames on pad 0, then released.
template <size_t N>
void AppendPresses(std::string* script, const ScriptPress (&presses)[N]) {
  for (const ScriptPress& p : presses)
    *script += std::to_string(p.frame) + " 0 " + p.button + "\n" + std::to_string(p.frame + 4) + " 0\n";
}

// The new player names the record: the player backs out of the new
// player's screens without buying, which leads to the profile's screens;
// the keyboard takes "Q1" and leaving the menus saves it.
inline constexpr ScriptPress kNamingPresses[] = {
    {1500, "B"},    {1600, "B"}, {1700, "B"},                                // the new player's screens
    {1900, "UP"},   {1950, "A"}, {2050, "A"},                                // the profile's keyboard
    {2150, "DOWN"}, {2200, "A"}, {2250, "UP"}, {2300, "A"}, {2350, "LEFT"},  // Q, 1, done
    {2400, "A"},    {2500, "B"}, {2600, "B"}};                               // saved

// From the title to the match scene: START at the title, the naming, then
// the mode menu, the category, the opponent and the record screen; closed
// at the frame given.
inline std::string MatchSceneRoadScript(int closeFrame) {
  std::string script = "600 0 START\n610 0\n";
  constexpr ScriptPress kMatchPresses[] = {{2800, "A"},
                                           {2900, "A"},
                                           {3100, "A"},  // mode, category, opponent
                                           {3300, "A"},
                                           {3500, "A"}};  // the record screen
  AppendPresses(&script, kNamingPresses);
  AppendPresses(&script, kMatchPresses);
  script += std::to_string(closeFrame) + " close\n";
  return script;
}

// The road to the match scene, then A on the player's pad every 40 frames
// through the match (the judging screen's confirming press), the last one
// before the front end comes back; closed at kWholeMatchCloseFrame.
inline constexpr int kWholeMatchCloseFrame = 12100;
inline constexpr int kWholeMatchLastPress = 11440;
inline std::string WholeMatchScript() {
  constexpr int kFirstPress = 3800;
  constexpr int kPressEvery = 40;
  std::string script = MatchSceneRoadScript(kWholeMatchCloseFrame);
  script.erase(script.rfind(std::to_string(kWholeMatchCloseFrame) + " close"));
  for (int f = kFirstPress; f <= kWholeMatchLastPress; f += kPressEvery)
    script += std::to_string(f) + " 0 A\n" + std::to_string(f + 4) + " 0\n";
  script += std::to_string(kWholeMatchCloseFrame) + " close\n";
  return script;
}

}  // namespace scripted_roads
