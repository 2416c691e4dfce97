// The actor parameter presets of the game data: preset tables A (code 5)
// and B (code 15), four entries each {P2, unread, P3, P1}, and the value
// table of code 10, four P1 values. Codes 5 and 15 tune an actor for a
// close and a far stance; the values are the tuning's small, medium, large
// and extreme steps.
#pragma once

namespace actor_presets_data {

struct PresetEntry {
  float p2;
  float unread;
  float p3;
  float p1;
};

inline constexpr PresetEntry kPresetTableA[4] = {{0.25f, 0.0f, 0.5f, 1.0f},
                                                 {0.5f, 0.0f, 0.75f, 1.25f},
                                                 {0.75f, 0.0f, 1.0f, 1.5f},
                                                 {1.0f, 0.0f, 1.25f, 2.0f}};
inline constexpr PresetEntry kPresetTableB[4] = {
    {0.1f, 0.0f, 0.2f, 0.5f}, {0.2f, 0.0f, 0.4f, 0.75f}, {0.3f, 0.0f, 0.6f, 1.0f}, {0.4f, 0.0f, 0.8f, 1.25f}};
inline constexpr float kValueTable[4] = {0.5f, 1.0f, 1.5f, 2.0f};
inline constexpr int kPresetEntries = 4;

}  // namespace actor_presets_data
