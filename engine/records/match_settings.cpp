/*
 * Supplies the default match settings, converts them to and from a seven-byte form, and merges a
 * mode's rules with the player's settings. In a rule byte the top bit is a mark, not part of the
 * value, and it is stripped before the rules are handed out. Expanding a compact form writes seven
 * settings bytes and leaves the others alone, so the target should already hold valid settings.
 */
#include "engine/records/match_settings.h"

#include <array>
#include <cstring>

#include "engine/game_root.h"
#include "engine/records/mode_table.h"
#include "engine/records/record_layouts.h"

namespace {

constexpr std::array<uint8_t, MatchSettingsLayout::kSize> kDefaultSettings = {
    0, 1, 0,  1,   0,  0, 0, 0,  0, 0,  // 0..9
    0, 0, 0,  0,   1,  1, 1, 10, 0, 0,  // 10..19
    0, 4, 88, 102, 90, 1, 1, 1,  1, 0,  // 20..29
    1, 2, 2,  2,   2,  2, 2, 2,  0, 0,  // 30..39
    0, 0, 0,  0,   1,  1, 0, 7,  7, 7,  // 40..49
    7, 7, 7,  7,   1,  1, 1, 1,  1, 1,  // 50..59
    0, 0, 0,  0,   0,  0, 0, 1,  1, 0,  // 60..69
    0, 1, 5,  0,   1,  1,               // 70..75
};

// Settings bytes carried in the compact form, in order.
constexpr std::array<size_t, CompactSettingsLayout::kSize> kCompactFields = {0, 1, 2, 21, 22, 23, 24};

constexpr uint8_t kModeFixesValue = 0x80;

}  // namespace

void FillDefaultRecord(uint8_t* settings, uint32_t) {
  std::memcpy(settings, kDefaultSettings.data(), kDefaultSettings.size());
}

void MakeCompactSettings(uint8_t* compact, const uint8_t* settings) {
  for (size_t i = 0; i < kCompactFields.size(); ++i) compact[i] = settings[kCompactFields[i]];
}

void ExpandCompactSettings(uint8_t* settings, const uint8_t* compact) {
  for (size_t i = 0; i < kCompactFields.size(); ++i) settings[kCompactFields[i]] = compact[i];
}

void CompactDefaultSettings(uint8_t* compact, uint32_t) {
  MakeCompactSettings(compact, kDefaultSettings.data());
}

void MakeCompactFromRules(uint8_t* compact, const uint8_t* rules) {
  compact[0] = 0;
  // The rule value goes in without its mark: 0x82 becomes 2.
  compact[1] = rules[2] & uint8_t(~kModeFixesValue);
  compact[2] = 1;
  for (size_t i = 0; i < 4; ++i) compact[3 + i] = kDefaultSettings[MatchSettingsLayout::kSetupValues + i];
}

void ApplyModeRules(int32_t modeIndex, uint8_t* rulesOut, const uint8_t* settings) {
  const uint8_t* rules = GetModeRules(modeIndex);
  // No table or an index outside it reads as the zero rules of an unloaded half.
  if (rules)
    std::memcpy(rulesOut, rules, ModeTableLayout::kRulesSize);
  else
    std::memset(rulesOut, 0, ModeTableLayout::kRulesSize);
  // Without the mark the mode leaves this rule open and the settings decide. Source B is copied as
  // it is, while source A is inverted: 0 gives 1 and anything else gives 0.
  if ((rulesOut[2] & kModeFixesValue) == 0) {
    if (RootSharedFrameMode() != 0)
      rulesOut[2] = settings[MatchSettingsLayout::kRulesByteSourceB];
    else
      rulesOut[2] = settings[MatchSettingsLayout::kRulesByteSourceA] == 0 ? 1 : 0;
  }
  // This must follow the test above, which still needs the mark.
  for (size_t i = 0; i < ModeTableLayout::kRulesSize; ++i) rulesOut[i] &= uint8_t(~kModeFixesValue);
}

// Fills all 22 bytes with the character '2' and adds no terminator, so the text must be handled by
// its length.
void FillDefaultNameDigits(uint8_t* text) { std::memset(text, '2', kSetupTextSize); }

uint32_t RootSharedFrameMode() { return GetGameRoot() ? GetGameRootPart()->sharedFrameMode : 0; }
