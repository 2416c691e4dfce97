/*
 * Switches the online activity on and off through the notification hub, the voice chat manager and
 * the member registry. In both tasks Start asks the hub to change, Process polls
 * OnlineTaskWaitForHub until it has, and only then is voice chat touched. The registry's
 * onlineActive word changes in GetResults, so a completed task whose results are not collected
 * leaves it as it was. Failures answer 2, which completes the task without Finish and so without a
 * retry.
 */
#include "online/tasks/online_start_task.h"

#include "online/online_data.h"
#include "online/requests/search_task_records.h"
#include "online/services/member_registry.h"
#include "online/services/notification_hub.h"
#include "online/services/voice_chat_manager.h"
#include "runtime/xapi/xconfig.h"

OnlineStartTask::OnlineStartTask(TaskMessage* params) : OnlineTaskCore(params, kTaskDefaultTimeout) {}

// The kind check is what the static casts of the parameters in Process and GetResults rest on.
uint32_t OnlineStartTask::Validate() {
  if (GetParams() == nullptr || ParamsKind() != kOnlineStartTaskKind) {
    SetResult(kTaskResultBadParams, 0);
    return 0;
  }
  return 1;
}

uint32_t OnlineStartTask::Start() {
  NotificationHub* hub = GetNotificationHub();
  if (hub == nullptr || hub->Activate() == 0) {
    SetResult(kTaskResultFailed, 0);
    return 2;
  }
  StartTimer();
  return 1;
}

// The wait for the hub's word is bounded: a hub that goes away or never
// answers ends the task instead of holding it for ever.
uint32_t OnlineTaskWaitForHub(OnlineTaskCore* task, uint32_t wanted) {
  // The hub is fetched anew at each poll because it may go away during the wait. Its state is
  // tested before the time-out, so a change seen on a late update still counts as success. Both
  // words are reduced to zero or non-zero before they are compared.
  const NotificationHub* hub = GetNotificationHub();
  if (hub == nullptr) {
    task->SetResult(kTaskResultFailed, 0);
    return 2;
  }
  if ((hub->active != 0) == (wanted != 0)) return 1;
  if (!task->IsTimedOut()) return 0;
  task->SetResult(kTaskResultTimedOut, 0);
  return 2;
}

uint32_t OnlineStartTask::Process() {
  const uint32_t wait = OnlineTaskWaitForHub(this, 1);
  if (wait != 1) return wait;
  const auto* message = static_cast<const OnlineStartMessage*>(GetParams());
  MemberRegistry* sessions = GetMemberRegistry();
  // A missing registry is tolerated here, while a missing voice manager fails the task.
  if (sessions != nullptr) sessions->voiceArgCopy = message->words[2];
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice == nullptr || voice->StartVoice(1, message->words[0], message->words[2], message->words[3],
                                            kOnlineStartVoiceLast) == 0) {
    SetResult(kTaskResultNoVoice, 0);
    return 2;
  }
  return 1;
}

// The caller passes in the reply object, and its kind word is checked before the downcast. A null
// or wrong object also replaces the task's stored result with a failure.
uint32_t OnlineStartTask::GetResults(void* results) {
  auto* out = static_cast<TaskMessage*>(results);
  if (out == nullptr || out->typeCode != kOnlineStartTaskKind) {
    SetResult(kTaskResultFailed, 0);
    return 0;
  }
  auto* reply = static_cast<OnlineStartReply*>(out);
  const uint8_t user = static_cast<const OnlineStartMessage*>(GetParams())->userByte;
  // The platform's answers are not checked: a user it does not know is
  // named by the cleared id and an empty name.
  uint64_t id = 0;
  XUserGetXUID(user, &id);
  reply->id = Id64(id);
  char name[kOnlineStartNameBytes] = {};
  XUserGetName(user, name, kOnlineStartNameBytes);
  // Ends the name whatever the platform wrote, which leaves at most 15 characters.
  name[kOnlineStartNameBytes - 1] = '\0';
  OnlineStringAssign(&reply->name, name);
  MemberRegistry* sessions = GetMemberRegistry();
  if (sessions != nullptr) sessions->onlineActive = 1;
  return 1;
}

OnlineStopTask::OnlineStopTask(TaskMessage* params) : OnlineTaskCore(params, kTaskDefaultTimeout) {}

uint32_t OnlineStopTask::Start() {
  NotificationHub* hub = GetNotificationHub();
  if (hub != nullptr) hub->Deactivate();
  StartTimer();
  return 1;
}

uint32_t OnlineStopTask::Process() {
  const uint32_t wait = OnlineTaskWaitForHub(this, 0);
  if (wait != 1) return wait;
  VoiceChatManager* voice = GetVoiceChatManager();
  if (voice != nullptr) voice->StopVoice();
  return 1;
}

// Takes no reply object, so the argument is ignored and may be null.
uint32_t OnlineStopTask::GetResults(void*) {
  MemberRegistry* sessions = GetMemberRegistry();
  if (sessions != nullptr) sessions->onlineActive = 0;
  return 1;
}
