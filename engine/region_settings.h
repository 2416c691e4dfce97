// Region settings (from the console's game region, read at boot and by the
// relaunch), the title id and two small lookup tables of the profile code.
#pragma once

#include <cstdint>

inline constexpr uint32_t kRegionTextABytes = 97;
inline constexpr uint32_t kRegionTextBBytes = 97;
inline constexpr uint32_t kRegionTextCBytes = 25;
inline constexpr uint32_t kRegionTextDBytes = 49;
// Texts A-D and the flag byte, copied as one block by the relaunch.
inline constexpr uint32_t kRegionTextBlockBytes = 269;

// The block of texts, in order, with the flag byte last.
struct RegionTextBlock {
  char textA[kRegionTextABytes];
  char textB[kRegionTextBBytes];
  char textC[kRegionTextCBytes];
  char textD[kRegionTextDBytes];
  uint8_t flag;
};
static_assert(sizeof(RegionTextBlock) == kRegionTextBlockBytes);

class RegionSettings {
 public:
  RegionSettings();
  virtual ~RegionSettings() = default;
  virtual void ListCodes(uint32_t* list, uint32_t capacity, uint32_t* count);
  virtual int32_t QueryValue();

  int32_t modeWord;
  int32_t regionIndex;
  RegionTextBlock texts;
};

// The game's region settings (RegionSetup): the region index from the
// console's game region, text B the title's own image path.
class TitleRegionSettings final : public RegionSettings {
 public:
  TitleRegionSettings();
  void ListCodes(uint32_t* list, uint32_t capacity, uint32_t* count) override;
  int32_t QueryValue() override;
};

// Region index of a console game region code (1 for an unknown code).
int32_t RegionIndexForCode(uint32_t code);

void CreateRegionSettings();
void DestroyRegionSettings();
RegionSettings* GetRegionSettings();
uint32_t RegionOutsideRange();
uint32_t RegionInRange();

inline constexpr uint32_t kTitleId = 0x5A7C31B4;
inline uint32_t GetTitleId() { return kTitleId; }

// Index 0-11 gives index + 1; 0-4 gives the index. Outside: 0.
uint32_t ProfileOrdinalTableValue(uint32_t index);
uint32_t ProfileIndexTableValue(uint32_t index);
