/*
 * Answers the menu polls straight from stored words, all 0 at construction, so a new menu reads as
 * neither finished nor accepted; the two flag getters give 0 for a null menu.
 */
#include "flow/manager/states/hmcl_item_menu.h"

HmclItemMenu::HmclItemMenu(int32_t kind) : StateObject(0), kind(kind) {}

HmclItemMenu::~HmclItemMenu() = default;

uint32_t HmclItemMenu::Finished() { return finishedWord; }
uint32_t HmclItemMenu::Accepted() { return acceptedWord; }
int32_t HmclItemMenu::Choice() { return choice; }

uint32_t GetItemMenuChosenFlag(const HmclItemMenu* menu) { return menu != nullptr ? menu->chosenFlag : 0; }

uint32_t GetItemMenuConfirmedFlag(const HmclItemMenu* menu) {
  return menu != nullptr ? menu->confirmedFlag : 0;
}
