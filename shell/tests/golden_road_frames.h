// The frames of the scripted roads whose pictures the golden road test
// compares: one a screen the player meets, chosen once here. Each golden is
// the whole picture, kept in tests/goldens/road/<name>.png; the ones marked
// for docs/playing.md are also written to docs/screens/ (at half size) when the
// goldens are.
#pragma once

#include <cstdint>

#include "shell/tests/scripted_roads.h"
#include "tools/road_writer/roads.h"

namespace golden_road {

// The frame the fixed clock begins the fight on of the roads that leave
// the introduction unpressed (their `wait fight` ends there): the frames
// counted from the fight's start are counted from it.
inline constexpr uint64_t kFight = road_writer::kNamedRoadWaitEnds.unpressedFight;

// The match's frames come after the read of its fighters' model packs ...
inline constexpr uint64_t kModelShift = scripted_roads::kModelReadRoadShift;
// ... and after its introduction, and after the start gate's shorter wait.
inline constexpr uint64_t kShift =
    scripted_roads::kIntroRoadShift - scripted_roads::kStartGateRoadShift + kModelShift;
// The frames after the round break come later by what its fighter choice
// screen adds on this road (the computer's pick, the player's choice left
// to run out its time, then the closing frames): they meet their screens
// where they met them before.
inline constexpr uint64_t kBreakShift = 1904;
// The frames after the judging screen come later by what its count of the
// cards adds: they meet the winner's banner and the results as before.
inline constexpr uint64_t kCardsShift = 26;
// The results read no pad in their first half second: the press that skips
// their counting is the road's next one, this much later.
inline constexpr uint64_t kResultsSettleShift = 40;

struct GoldenFrame {
  const char* name;
  uint64_t frame;
  bool readme;  // shown in docs/playing.md
};

// The whole scripted match (scripted_roads::WholeMatchWithBlowsScript).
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
    // The introduction: the first fighter's solo motion, in its camera's shot.
    {"intro_solo", 4190 + kModelShift, false},
    {"fight_start", 4430 + kShift, false},
    {"hit_spark", kFight + scripted_roads::kBlowsAfter + 197, true},  // both fighters' punches land
    {"fight", 4930 + kShift, true},
    {"fight_late", 7530 + kShift, false},
    {"round_break_choice", 7970 + kShift, true},
    {"judging", 11680 + kShift + kBreakShift, true},
    {"winner", 11730 + kShift + kBreakShift + kCardsShift, true},
    {"results", 11800 + kShift + kBreakShift + kCardsShift + kResultsSettleShift, true},
    {"front_end_again", 12530 + kShift + kBreakShift, false},
};

// The pause road (scripted_roads::PauseQuitBoxRoad): the pause menu as it
// opens, its cursor on the quit row, the row's question as it opens and
// with the light moved to the other button (its presses count from the
// fight's start, which the fixed clock puts on kFight).
inline constexpr GoldenFrame kPauseGoldenFrames[] = {
    {"pause_menu", kFight + scripted_roads::kPauseBoxPresses[0].frame + 150, false},
    {"pause_menu_quit_row", kFight + scripted_roads::kPauseBoxPresses[1].frame + 60, false},
    {"pause_quit_box", kFight + scripted_roads::kPauseBoxPresses[2].frame + 150, false},
    {"pause_quit_box_other", kFight + scripted_roads::kPauseBoxPresses[3].frame + 60, false},
};

// The questions road (scripted_roads::QuestionsRoad): the starting set's
// purchase question as it opens and with the light moved, then the mode
// menu's back question the same: each a little before the road's press that
// moves the light, or its close (on the fixed clock, where the road's waits
// end on the frames its run names).
inline constexpr GoldenFrame kQuestionGoldenFrames[] = {
    {"purchase_question", 1580, false},
    {"purchase_question_other", 1680, false},
    {"back_question", 3580, false},
    {"back_question_other", 3680, false},
};

// The knock-out road (scripted_roads::KnockOutScript): the computer's
// fighter down the first time, at the referee's first, fifth and eighth
// count (it gets up at the ninth), each kAfterCount frames after the count
// (counted from the fight's start).
inline constexpr int kAfterCount = 30;
inline constexpr GoldenFrame kKnockDownGoldenFrames[] = {
    {"knock_down_count_1", kFight + scripted_roads::KnockDownCountAfter(1) + kAfterCount, false},
    {"knock_down_count_5", kFight + scripted_roads::KnockDownCountAfter(5) + kAfterCount, false},
    {"knock_down_count_8", kFight + scripted_roads::KnockDownCountAfter(8) + kAfterCount, false},
};

// The session menu road (scripted_roads::SessionMenuRoad): the session's
// fight just before BACK, and the menu's page open over the scene, which
// the menu's tint has dimmed and softened (on the fixed clock, from the
// session's fight's start).
inline constexpr GoldenFrame kSessionMenuGoldenFrames[] = {
    {"session_fight",
     scripted_roads::kSessionFightFixedFrame + scripted_roads::kSessionMenuPresses[0].frame - 20, false},
    {"session_menu_page",
     scripted_roads::kSessionFightFixedFrame + scripted_roads::kSessionMenuPresses[2].frame + 150, false},
};

// Llvmpipe's rounding of blending and filtering moves a channel by a few
// levels of 255, at the edges of glyphs and lines a sub-pixel away by more:
// a pixel differs when a channel is further than this from its golden ...
inline constexpr int kGoldenPixelTolerance = 8;
// ... and the pictures match while no patch of touching differing pixels
// holds more than this: the least a glyph can change on the sample's
// smallest text (one of its 3 x 5 cells, several pixels a side) is larger.
inline constexpr uint32_t kGoldenLargestPatch = 6;
// The pictures of docs/playing.md are half the frame's size, readable on a page.
inline constexpr uint32_t kReadmeScale = 2;

}  // namespace golden_road
