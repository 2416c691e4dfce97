// What the road writer's files share: the presses every road is made of
// and the frames the mode menu's roads keep to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"

namespace road_writer {

inline constexpr char kDebugLog[] = "--log_level=debug";

// The start-up's box on a sound saved game.
inline const std::string kLoadedBox = "\"NOTICE\" \"THE SAVED GAME WAS LOADED.\"";

inline std::string Press(int frame, const char* button) {
  return std::to_string(frame) + " 0 " + button + "\n" +
         std::to_string(frame + scripted_roads::kPressHoldFrames) + " 0\n";
}

// The same counted from the end of the script's last wait.
inline std::string PressAfterWait(int frame, const char* button) {
  return "+" + std::to_string(frame) + " 0 " + button + "\n+" +
         std::to_string(frame + scripted_roads::kPressHoldFrames) + " 0\n";
}

// A road's presses on pad 0, each `gap` frames after the one before
// (`afterWait`: counted from the end of the script's last wait).
struct PressRun {
  std::string* script;
  int frame;
  bool afterWait = false;
  void Next(int gap, const char* button) {
    frame += gap;
    *script += afterWait ? PressAfterWait(frame, button) : Press(frame, button);
  }
};

// The named player's road reaches the mode menu before kModeMenuFirstPress;
// the menu and the screens its rows open answer a press within
// kModeMenuStep frames.
inline constexpr int kModeMenuFirstPress = scripted_roads::MatchPressFrame(0);
inline constexpr int kModeMenuStep = 50;
// Frames a row's screen stays before the player backs out of it.
inline constexpr int kRowScreenFrames = 300;

// Seeded presses: from the title's first frames (answering whatever comes),
// and from the named player's mode menu.
inline constexpr uint32_t kTitleSeed = 70;
inline constexpr uint32_t kModeMenuSeed = 71;
inline constexpr int kRandomEvery = 23;
inline constexpr int kRandomFrames = 6000;

// The profile menu's rows after naming, saved (roads.cpp).
std::string ProfileRowsRoad();

// The single roads, in their order, group by group.
void AddMatchRoads(std::vector<Road>* roads);
void AddComputerFightRoads(std::vector<Road>* roads);
void AddModeMenuRoads(std::vector<Road>* roads);
void AddOnlineMenuRoads(std::vector<Road>* roads);
void AddScreenSetRoads(std::vector<Road>* roads);
void AddFightRoads(std::vector<Road>* roads);

}  // namespace road_writer
