#include "match/ring/front_end_link.h"

FrontEndLinkHolder* gFrontEndLinkHolder = nullptr;

int32_t FrontEndLink::State() { return stateWord; }

int32_t CallSlot5OfHeld(const FrontEndLinkHolder* holder) {
  return holder != nullptr && holder->link != nullptr ? holder->link->State() : 0;
}
