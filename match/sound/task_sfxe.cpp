/*
 * Guards the virtual partner cue: the free function tests task, actor and partner before it
 * dispatches, so an override reached through it gets a non-null partner.
 */
#include "match/sound/task_sfxe.h"

#include "match/task_tags.h"

TaskSFXE::TaskSFXE(Actor* actor) : TaskBase(kTagSFXE), actor(actor) { payload = this; }

void TaskSFXE::PartnerCue(MotionObject*, int32_t) {}

void TaskSFXE::StopAll() {}

void SfxePartnerCue(TaskSFXE* sfxe, MotionObject* partner, int32_t option) {
  if (sfxe == nullptr || sfxe->actor == nullptr || partner == nullptr) return;
  sfxe->PartnerCue(partner, option);
}
