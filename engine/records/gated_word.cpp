#include "engine/records/gated_word.h"

#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"

uint32_t AreSystemServicesUsable(const GameRoot* root) {
  if (root == nullptr) return 0;
  // While the keyed record store exists, no service operation starts before
  // a signed-in profile was taken into use (the store's flag bit).
  if (gKeyedRecordRoot != nullptr && (gKeyedRecordRoot->flagWord & 1) == 0) return 0;
  return root->head.words[2];
}
