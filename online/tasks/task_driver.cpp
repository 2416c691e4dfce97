/*
 * Turns a kind number and a parameter record into a task object. The driver clones the record,
 * offers the kind to the installed maker if there is one, then tries its own switch, and leaves
 * what is left to the factory. Kind 47, for instance, passes the driver's switch by its default
 * branch and becomes a TextVerifyTask in the factory, while kind 7 matches nothing and comes back
 * as null. The clone belongs to the task once one exists; until then the driver has to delete it.
 * Neither function validates or starts the task.
 */
#include "online/tasks/task_driver.h"

#include "online/online_data.h"
#include "online/requests/task_message.h"
#include "online/root/online_object.h"
#include "online/tasks/friend_list_task.h"
#include "online/tasks/game_invite_task.h"
#include "online/tasks/online_start_task.h"
#include "online/tasks/online_task.h"
#include "online/tasks/peer_broadcast_task.h"
#include "online/tasks/peer_handshake_task.h"
#include "online/tasks/peer_session_lookup_task.h"
#include "online/tasks/qos_manager_tasks.h"
#include "online/tasks/qos_service_lookup_task.h"
#include "online/tasks/session_create_task.h"
#include "online/tasks/session_delete_task.h"
#include "online/tasks/session_end_task.h"
#include "online/tasks/session_host_change_task.h"
#include "online/tasks/session_leave_task.h"
#include "online/tasks/session_membership_task.h"
#include "online/tasks/session_search_task.h"
#include "online/tasks/session_start_task.h"
#include "online/tasks/stats_read_task.h"
#include "online/tasks/stats_write_task.h"
#include "online/tasks/storage_tasks.h"
#include "online/tasks/text_enumerate_task.h"
#include "online/tasks/text_verify_task.h"
#include "online/tasks/title_address_task.h"
#include "online/tasks/unsupported_task.h"
#include "online/tasks/user_query_task.h"
#include "online/tasks/voice_roster_tasks.h"

namespace {
// Shared by every call of the driver. While it is null, which is the initial state, kinds go
// straight to the driver's switch.
OnlineTaskMaker gTaskMaker = nullptr;
}  // namespace

void SetOnlineTaskMaker(OnlineTaskMaker maker) { gTaskMaker = maker; }

// Null stands both for a kind without a class and for a task that could not be allocated, and the
// caller cannot tell them apart. The copy is not deleted in either case, so whoever calls this
// directly must do it, as the driver does. The kind is not compared with the record's type code
// here; the text tasks, for example, do that in their Validate.
OnlineTaskCore* OnlineTaskFactory(uint32_t kind, TaskMessage* copy) {
  OnlineTaskCore* task = nullptr;
  switch (kind) {
    case kTextEnumerateTaskKind:
      task = OnlineNew<TextEnumerateTask>(kOnlineTagRequests, copy);
      break;
    case kFriendListTaskKind:
      task = OnlineNew<FriendListTask>(kOnlineTagRequests, copy);
      break;
    case kStatsReadTaskKind:
      task = OnlineNew<StatsReadTask>(kOnlineTagRequests, copy);
      break;
    case kStorageDownloadTaskKind:
      task = OnlineNew<StorageDownloadTask>(kOnlineTagRequests, copy);
      break;
    case kStorageEnumerateTaskKind:
      task = OnlineNew<StorageEnumerateTask>(kOnlineTagRequests, copy);
      break;
    case kStoragePathRequestTaskKind:
      task = OnlineNew<StoragePathRequestTask>(kOnlineTagRequests, copy);
      break;
    case kUserQueryTaskKind:
      task = OnlineNew<UserQueryRequestTask>(kOnlineTagRequests, copy);
      break;
    case kStatsWriteTaskKind:
      task = OnlineNew<SessionStatsWriteTask>(kOnlineTagRequests, copy);
      break;
    case kUnsupportedTaskKind:
      task = OnlineNew<UnsupportedOperationTask>(kOnlineTagRequests, copy);
      break;
    case kTextVerifyTaskKind:
      task = OnlineNew<TextVerifyTask>(kOnlineTagRequests, copy);
      break;
    case kGameInviteTaskKind:
      task = OnlineNew<GameInviteTask>(kOnlineTagRequests, copy);
      break;
    case kQosServiceLookupTaskKind:
      task = OnlineNew<QosServiceLookupTask>(kOnlineTagRequests, copy);
      break;
    case kVoiceLocalFlagSetTaskKind:
      task = OnlineNew<VoiceLocalFlagSetTask>(kOnlineTagRequests, copy);
      break;
    case kVoiceLocalFlagQueryTaskKind:
      task = OnlineNew<VoiceLocalFlagQueryTask>(kOnlineTagRequests, copy);
      break;
    case kVoiceGameMuteSetTaskKind:
      task = OnlineNew<VoiceGameMuteSetTask>(kOnlineTagRequests, copy);
      break;
    case kVoiceMuteQueryTaskKind:
    case kVoiceHasVoiceQueryTaskKind:
    case kVoiceTalkingQueryTaskKind:
      // One class serves the three voice queries, so the kind is handed on as an extra argument to
      // tell it which question was asked. A further query kind needs its own case label here.
      task = OnlineNew<VoiceMemberQueryTask>(kOnlineTagRequests, copy, kind);
      break;
    case kQosLookupStartTaskKind:
      task = OnlineNew<QosLookupStartTask>(kOnlineTagRequests, copy);
      break;
    case kQosLookupReleaseTaskKind:
      task = OnlineNew<QosLookupReleaseTask>(kOnlineTagRequests, copy);
      break;
    case kQosListenDataTaskKind:
      task = OnlineNew<QosListenDataTask>(kOnlineTagRequests, copy);
      break;
    default:
      // Kinds 7, 13-15, 24-30, 39, 45, 46, 49 and every kind above 50 have
      // no class.
      break;
  }
  // Runs for a kind without a class too, so the requests tag does not stay set for later
  // allocations.
  SetOnlineAllocTag(0);
  return task;
}

// The caller keeps its record and may change or free it after the call, because the task works on
// the clone. A null answer means that no task exists and that no clone is left over.
OnlineTaskCore* OnlineTaskDriver(uint32_t kind, const TaskMessage* params, float timeoutSeconds) {
  if (params == nullptr) return nullptr;
  TaskMessage* copy = params->Clone();
  if (copy == nullptr) return nullptr;
  // The maker sees each kind first, even those the switch below handles, so it can replace any
  // task. Answering null must leave the copy intact, since the same copy is then passed to the
  // driver's own classes.
  OnlineTaskCore* task = gTaskMaker != nullptr ? gTaskMaker(kind, copy) : nullptr;
  if (task == nullptr) {
    // The driver's own kinds; the others come from the task factory.
    switch (kind) {
      case kOnlineStartTaskKind:
        task = OnlineNew<OnlineStartTask>(kOnlineTagRequests, copy);
        break;
      case kOnlineStopTaskKind:
        task = OnlineNew<OnlineStopTask>(kOnlineTagRequests, copy);
        break;
      case kSessionCreateTaskKind:
        task = OnlineNew<SessionCreateTask>(kOnlineTagRequests, copy);
        break;
      case kSessionHostChangeTaskKind:
        task = OnlineNew<SessionHostChangeTask>(kOnlineTagRequests, copy);
        break;
      case kSessionDeleteTaskKind:
        task = OnlineNew<SessionDeleteTask>(kOnlineTagRequests, copy);
        break;
      case kSessionEndTaskKind:
        task = OnlineNew<SessionEndTask>(kOnlineTagRequests, copy);
        break;
      case kSessionMembershipTaskKind:
        task = OnlineNew<SessionMembershipTask>(kOnlineTagRequests, copy);
        break;
      case kSessionStartTaskKind:
        task = OnlineNew<SessionStartTask>(kOnlineTagRequests, copy);
        break;
      case kTitleAddressTaskKind:
        task = OnlineNew<TitleAddressTask>(kOnlineTagRequests, copy);
        break;
      case kSessionLeaveTaskKind:
        task = OnlineNew<SessionLeaveTask>(kOnlineTagRequests, copy);
        break;
      case kPeerBroadcastTaskKind:
        task = OnlineNew<PeerBroadcastTask>(kOnlineTagRequests, copy);
        break;
      case kPeerHandshakeTaskKind:
        task = OnlineNew<PeerHandshakeTask>(kOnlineTagRequests, copy);
        break;
      case kPeerSessionLookupTaskKind:
        task = OnlineNew<PeerSessionLookupTask>(kOnlineTagRequests, copy);
        break;
      case kSessionSearchTaskKind:
        task = OnlineNew<SessionSearchTask>(kOnlineTagRequests, copy);
        break;
      default:
        // Reached by every kind not listed above, including unknown ones. A new kind can be added
        // to either switch, but a case here hides one for the same kind in the factory.
        task = OnlineTaskFactory(kind, copy);
        break;
    }
  }
  // Repeated after the factory's own reset because the kinds built in this switch, and a task from
  // the maker, do not pass through the factory.
  SetOnlineAllocTag(0);
  if (task == nullptr) {
    // No task took the copy, so this is the one place that still holds it. Without the delete each
    // request of an unknown kind would leak a clone.
    OnlineDelete(copy, 1);
    return nullptr;
  }
  // Replaces the default time-out that constructors such as TextVerifyTask's pass to their base.
  // It applies to a task from the maker as well.
  task->SetTimeout(timeoutSeconds);
  return task;
}
