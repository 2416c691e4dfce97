/*
 * Carries out the voice tasks against the shared voice chat manager, which is fetched anew on each
 * call and may be null. The setting tasks check their record in Validate and change the manager in
 * Process, which returns 1 on success and 2 on failure. The query tasks do their reading in
 * GetResults, so the answer reflects the manager at the time of collection, not of queuing. The
 * caller's result object is checked by its type code before it is cast and written.
 */
#include "online/tasks/voice_roster_tasks.h"

#include "online/online_data.h"
#include "online/requests/plain_task_records.h"
#include "online/requests/qos_voice_records.h"
#include "online/services/voice_chat_manager.h"

namespace {
// The kind is compared before a task casts its parameters, because the Process methods use
// static_cast without checking again.
uint32_t VoiceTaskValidate(OnlineTaskCore* task, uint32_t kind) {
  if (task->GetParams() == nullptr || task->ParamsKind() != kind) {
    task->SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}
}  // namespace

VoiceLocalFlagSetTask::VoiceLocalFlagSetTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t VoiceLocalFlagSetTask::Validate() { return VoiceTaskValidate(this, kVoiceLocalFlagSetTaskKind); }

uint32_t VoiceLocalFlagSetTask::Process() {
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice == nullptr) {
    SetResult(kTaskResultFailed, 0);
    return 2;
  }
  voice->SetLocalFlag(static_cast<const VoiceLocalFlagSetMessage*>(GetParams())->word);
  return 1;
}

VoiceLocalFlagQueryTask::VoiceLocalFlagQueryTask(TaskMessage* params)
    : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t VoiceLocalFlagQueryTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  const VoiceChatManager* voice = GetVoiceChatManager();
  // A missing manager decides the result code even when the result object is wrong as well: the
  // general failure wins over the bad parameter code.
  if (out == nullptr || out->typeCode != kVoiceLocalFlagQueryTaskKind || voice == nullptr) {
    SetResult(voice == nullptr ? kTaskResultFailed : kTaskResultBadParams, 0);
    return 0;
  }
  static_cast<VoiceWordResult*>(out)->word = voice->localFlag;
  return 1;
}

VoiceGameMuteSetTask::VoiceGameMuteSetTask(TaskMessage* params) : OnlineTask(params, kTaskDefaultTimeout) {}

uint32_t VoiceGameMuteSetTask::Validate() {
  if (!VoiceTaskValidate(this, kVoiceGameMuteSetTaskKind)) return 0;
  // One value per member: a shorter value list is refused, never read past.
  const auto* record = static_cast<const VoiceMembersRecord*>(GetParams());
  // More values than members are accepted, and the surplus is ignored: with 2 members and 3
  // values, Process reads values 0 and 1.
  if (record->values.count < record->members.count) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t VoiceGameMuteSetTask::Process() {
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice == nullptr) {
    SetResult(kTaskResultFailed, 0);
    return 2;
  }
  const auto* record = static_cast<const VoiceMembersRecord*>(GetParams());
  // The list is not applied as a unit. If the third member is refused, the first two have already
  // been set and the rest are not tried.
  for (uint32_t i = 0; i < record->members.count; ++i) {
    if (!voice->SetMutedByGame(record->members.data[i], record->values.data[i])) {
      SetResult(kTaskResultBadParams, 0);
      return 2;
    }
  }
  return 1;
}

VoiceMemberQueryTask::VoiceMemberQueryTask(TaskMessage* params, uint32_t k)
    : OnlineTask(params, kTaskDefaultTimeout), kind(k) {}

uint32_t VoiceMemberQueryTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice == nullptr) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  // The members are read only from a record of this kind.
  if (out == nullptr || out->typeCode != kind || GetParams() == nullptr || ParamsKind() != kind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  const auto* record = static_cast<const VoiceMembersRecord*>(GetParams());
  auto* words = &static_cast<VoiceWordsResult*>(out)->words;
  // Inverted on purpose of the call: allSources 0 passes 1, and a nonzero allSources passes 0. The
  // mute query alone uses it.
  const uint32_t which = record->allSources == 0 ? 1 : 0;
  for (uint32_t i = 0; i < record->members.count; ++i) {
    const Id64& id = record->members.data[i];
    uint32_t v = 0;
    if (kind == kVoiceMuteQueryTaskKind)
      v = voice->IsMuted(id, which);
    else if (kind == kVoiceHasVoiceQueryTaskKind)
      v = voice->GetHasVoice(id);
    else
      v = voice->IsMemberTalking(id);
    // Words are appended in member order, so word i belongs to member i if the list was empty on
    // entry. When an append fails, the words added before it stay in the list.
    if (!PtrVectorPushBack(words, &v)) {
      SetResult(kTaskResultBadParams, 0);
      return 0;
    }
  }
  return 1;
}
