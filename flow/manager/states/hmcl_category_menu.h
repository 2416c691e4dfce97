// Least form of the game manager's category menu (the front end's list
// menu): built from a menu parameter record, answering finished, accepted,
// the choice and its result value.
#pragma once

#include <cstdint>

#include "ui/float_param.h"

// Two header words, seven blocks of nine words (blocks 1-5 per-entry ids,
// block 6 per-entry states, block 7 zeros), the initial selection and the
// entry count.
struct MenuParamRecord {
  int32_t header[2];
  int32_t blocks[7][9];
  int32_t initialSelection;
  int32_t entryCount;
};
// Header words -1, blocks 1-4 bytes 0xff, blocks 5-7 zeros.
void InitMenuParamRecord(MenuParamRecord* record);

class HmclCategoryMenu : public StateObject {
 public:
  explicit HmclCategoryMenu(const MenuParamRecord& record);
  ~HmclCategoryMenu() override;
  virtual uint32_t Finished();
  virtual uint32_t Accepted();
  virtual int32_t Choice();

  MenuParamRecord record;
  uint32_t finishedWord = 0;
  uint32_t acceptedWord = 0;
  int32_t choice = 0;
  int32_t resultValue = 0;
};
using ListMenu = HmclCategoryMenu;

// The menu's result value for its chosen entry; 0 without a menu.
int32_t MenuResultValue(const HmclCategoryMenu* menu);
