/*
 * Posts behaviour requests to the CMIF service's content set and answers whether a side's content
 * has settled. The fighter path and the model path both go through RequestBehaviour, which builds
 * a record on its own stack and fills a request that the caller owns. Without a service or content
 * set nothing is posted, and a side counts as settled, so waiting on it ends at once.
 */
#include "match/cmif/cmif_fighter_content.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "match/actors/actor.h"
#include "match/actors/model_slot.h"
#include "match/cmif/cmif_content.h"
#include "match/cmif/cmif_service.h"

namespace {

uint32_t RequestBehaviour(uint32_t characterId, uint8_t slot, uint8_t byteField,
                          CmifContentRequest* request) {
  CmifService* service = GetCmifService();
  if (service == nullptr || service->contentSet == nullptr) return 0;
  CmifCharacterRecord record{characterId, slot, byteField, kCmifFighterRecordWord};
  InitCmifContentRequest(request);
  FillCmifBehaviourRequest(request, &record);
  return RequestCmifBehaviour(service->contentSet, request);
}

}  // namespace

uint32_t RequestFighterCmifContent(Actor* actor, int32_t side, uint32_t characterId) {
  if (actor == nullptr || side < 0 || side > 1) return 0;
  actor->cmifSide = side;
  // A fighter takes part in the computer's evaluations, and its default
  // opponent is the other fighter.
  actor->evaluationEnable = 1;
  // A negative index means no opponent is assigned yet: side 0 then gets 1 and side 1 gets 0. An
  // index already set is kept.
  if (actor->assignedIndex < 0) actor->assignedIndex = 1 - side;
  // The side, evaluation flag and default opponent are written before this exit, so a fighter
  // without computer control still has them.
  if (actor->IsComputerActor() == 0) return 0;
  if (GetCmifService() == nullptr) return 0;
  CmifContentRequest request;
  const uint32_t posted = RequestBehaviour(characterId, uint8_t(side), 0, &request);
  if (posted != 0) {
    EngineLog().info(LOGLINE_CMIF_BEHAVIOUR_ROW({}, {}, {}), side, characterId, request.row);
  } else {
    EngineLog().warn(LOGLINE_CMIF_CONTENT_FIGHTER({}) " (character {}) has no behaviour row {}", side,
                     characterId, request.row);
  }
  return posted;
}

int32_t PostModelCmifRequest(const ModelRequestRecord* record) {
  if (record == nullptr || record->requestSlot > 1) return 0;
  CmifContentRequest request;
  return RequestBehaviour(record->id, record->requestSlot, record->idByte, &request) != 0 ? 1 : 0;
}

int32_t IsModelCmifSlotIdle(uint32_t slot) {
  return slot > 1 ? 1 : int32_t(IsFighterCmifContentSettled(int32_t(slot)));
}

uint32_t IsFighterCmifContentSettled(int32_t side) {
  CmifService* service = GetCmifService();
  if (service == nullptr || service->contentSet == nullptr) return 1;
  CmifContentSet* set = service->contentSet;
  // The guard leaves the lock only after the return value has been computed.
  CmifLockGuard guard(&set->lock);
  return IsCmifSideSettled(set, side);
}
