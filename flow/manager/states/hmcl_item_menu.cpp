#include "flow/manager/states/hmcl_item_menu.h"

HmclItemMenu::HmclItemMenu() : StateObject(0) {}

HmclItemMenu::~HmclItemMenu() = default;

uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu) { return menu != nullptr ? menu->chosenFlag : 0; }

uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu) {
  return menu != nullptr ? menu->confirmedFlag : 0;
}
