// Match settings (76 bytes), their 7-byte compact form, the merge of a
// mode's rules with the settings, and the 22-byte set-up text.
#pragma once

#include <cstdint>

inline constexpr uint32_t kSetupTextSize = 22;

void FillDefaultRecord(uint8_t* settings, uint32_t unused);
void MakeCompactSettings(uint8_t* compact, const uint8_t* settings);
void ExpandCompactSettings(uint8_t* settings, const uint8_t* compact);
void CompactDefaultSettings(uint8_t* compact, uint32_t unused);
void MakeCompactFromRules(uint8_t* compact, const uint8_t* rules);
void ApplyModeRules(int32_t modeIndex, uint8_t* rulesOut, const uint8_t* settings);
void FillDefaultNameDigits(uint8_t* text);

// The first word of the game root part (non-zero while the game runs on the
// online layer); 0 while there is no game root.
uint32_t RootSharedFrameMode();
