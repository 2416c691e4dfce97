/*
 * Sets menu parameter records to their unset values and lets a menu keep its own copy of one, with
 * its answers read straight from its fields.
 */
#include "flow/manager/states/hmcl_category_menu.h"

#include <cstring>

void InitMenuParamRecord(MenuParamRecord* record) {
  if (record == nullptr) return;
  record->header[0] = -1;
  record->header[1] = -1;
  // Bytes of 0xFF make each word of the first four blocks -1.
  std::memset(record->blocks, 0xFF, 4 * sizeof record->blocks[0]);
  std::memset(record->blocks[4], 0, 3 * sizeof record->blocks[0]);
  record->initialSelection = 0;
  record->entryCount = 0;
}

HmclCategoryMenu::HmclCategoryMenu(const MenuParamRecord& record) : StateObject(0), record(record) {}

HmclCategoryMenu::~HmclCategoryMenu() = default;

uint32_t HmclCategoryMenu::Finished() { return finishedWord; }
uint32_t HmclCategoryMenu::Accepted() { return acceptedWord; }
int32_t HmclCategoryMenu::Choice() { return choice; }

int32_t MenuResultValue(const HmclCategoryMenu* menu) { return menu != nullptr ? menu->resultValue : 0; }
