/*
 * Links a node in front of the scene's handler chain, so the newest comes first.
 */
#include "match/steps/round_handler_entry.h"

RoundHandlerEntry* PushRoundHandlerEntry(void* /*ignored*/, RoundHandlerEntry* entry) {
  HandlerChain* list = gSceneHandlerTable;
  if (list == nullptr || entry == nullptr) return nullptr;
  entry->next = list->head;
  list->head = entry;
  return entry;
}
