// The frames of the whole scripted match (scripted_roads::WholeMatchWithBlowsScript)
// whose pictures the golden road test compares: one a screen the player
// meets, chosen once here. Each golden is the picture downscaled by
// kGoldenRoadScale, kept in tests/goldens/road/<name>.png; the ones marked
// for the README are also written to docs/screens/ when the goldens are.
#pragma once

#include <cstdint>

#include "shell/tests/scripted_roads.h"

namespace golden_road {

// The match's frames come after its introduction, and after the start
// gate's shorter wait.
inline constexpr uint64_t kShift = scripted_roads::kIntroRoadShift - scripted_roads::kStartGateRoadShift;
// The frames after the round break come later by what its fighter choice
// screen adds on this road (the computer's pick, then the closing frames):
// they meet their screens where they met them before.
inline constexpr uint64_t kBreakShift = 214;
// The frames after the judging screen come later by what its count of the
// cards adds: they meet the winner's banner and the results as before.
inline constexpr uint64_t kCardsShift = 26;

struct GoldenFrame {
  const char* name;
  uint64_t frame;
  bool readme;  // shown in the README
};

inline constexpr GoldenFrame kGoldenFrames[] = {
    {"dark_logo", 200, false},
    {"notice", 450, false},
    {"title_screen", 700, true},
    {"new_player_shop", 1300, false},
    {"profile_menu", 1940, true},
    {"keyboard", 2330, false},
    {"mode_menu", 3290, true},
    {"category_menu", 3410, false},
    {"ladder", 3590, false},
    {"record_screen", 3990, true},
    {"fight_start", 4430 + kShift, false},
    {"hit_spark", 4527 + kShift - scripted_roads::kBlowsLead, true},  // both fighters' punches land
    {"fight", 4930 + kShift, true},
    {"fight_late", 7530 + kShift, false},
    {"round_break_choice", 7970 + kShift, true},
    {"judging", 11680 + kShift + kBreakShift, true},
    {"winner", 11730 + kShift + kBreakShift + kCardsShift, true},
    {"results", 11800 + kShift + kBreakShift + kCardsShift, true},
    {"front_end_again", 12530 + kShift + kBreakShift, false},
};

// The pictures are 1280 x 720; goldens keep one pixel of each 4 x 4 block
// (their average).
inline constexpr uint32_t kGoldenRoadScale = 4;
// The README's pictures are half the frame's size, readable on a page.
inline constexpr uint32_t kReadmeScale = 2;
// Llvmpipe's rounding of blending and filtering moves a few levels of 255;
// the averaged pixels of a golden may differ by this much ...
inline constexpr int kGoldenRoadTolerance = 8;
// ... and this share of them (in thousandths) by more, for the edges of
// glyphs and lines a sub-pixel away.
inline constexpr uint32_t kGoldenRoadOutlierPerMille = 5;

}  // namespace golden_road
