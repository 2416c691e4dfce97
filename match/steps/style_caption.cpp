/*
 * Keeps only the latest caption request in one shared struct; `count` still rises when the same
 * caption is asked for again, which tells a repeat from no request.
 */
#include "match/steps/style_caption.h"

#include "engine/slots/slot_data_tables.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"

StyleCaptionRequest gStyleCaption{};

void StartStyleCaption(const Actor* actor) {
  const TaskCPRO* cpro = ActorCpro(actor);
  if (cpro == nullptr || cpro->styleCode == 0) return;
  if (actor->slotIndex != 0 && actor->slotIndex != 1) return;
  int16_t caption = 0;
  const SlotDataTables* data = gSlotDataTables;
  // A style code past the last row also leaves the caption at 0, and the request is still
  // recorded.
  if (data != nullptr && data->styleTable != nullptr && data->styleTable->rows != nullptr &&
      int64_t(cpro->styleCode) < int64_t(data->styleTable->count))
    caption = data->styleTable->rows[cpro->styleCode].captionId;
  gStyleCaption.count += 1;
  gStyleCaption.slot = actor->slotIndex;
  gStyleCaption.captionId = caption;
  gStyleCaption.frames = kStyleCaptionFrames;
}
