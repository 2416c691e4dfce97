// The front end's one online command at a time (`FrontEndCommandObject`):
// a screen starts a command, the online layer is asked to begin its
// request, and once per frame the object polls the layer for the outcome.
// Screens read the pending word (1 running, 0 idle or finished, -1 failed,
// 2 finished with the follow-up answer) and the command code; after a
// failure the status queries give the failure class and its notice text.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

struct SelectionBlock;

class FrontEndCommandObject : public FrameHandler {
 public:
  // InitFrontEndCommandObject: frame group 3, pending and command 0.
  FrontEndCommandObject();
  // DeleteFrontEndCommandObject's body; the command-object pointer is
  // cleared when it names this object.
  ~FrontEndCommandObject() override;
  // UpdateFrontEndCommandObject.
  void Run() override;

  int32_t pending = 0;
  int32_t command = 0;
};

// The mode set-up's other names for the object.

// The command-object pointer: set by the mode set-up that creates it.
extern FrontEndCommandObject* gFrontEndCommandObject;
// The mode set-up's operation watcher (`FrontEndCommandObject`) in the global:
// created on the current heap when absent, and deleted.
void CreateOperationWatcher();
void DestroyOperationWatcher();

// The command codes.
namespace frontend_command {
inline constexpr int32_t kUserRecord = 1;
inline constexpr int32_t kUserEntries = 2;
inline constexpr int32_t kHandoff = 5;
inline constexpr int32_t kFollowUpYes = 6;
inline constexpr int32_t kFollowUpNo = 7;
inline constexpr int32_t kJoinEntry = 8;
inline constexpr int32_t kFinished = 9;
inline constexpr int32_t kVarKindA = 12;
inline constexpr int32_t kSessionLeave = 13;
inline constexpr int32_t kPendingDrainB = 14;
inline constexpr int32_t kListDone = 15;
inline constexpr int32_t kUserListRequest = 17;
inline constexpr int32_t kLast = 17;
}  // namespace frontend_command

// The pending words.
namespace frontend_pending {
inline constexpr int32_t kIdle = 0;
inline constexpr int32_t kRunning = 1;
inline constexpr int32_t kFollowUp = 2;
inline constexpr int32_t kFailed = -1;
}  // namespace frontend_pending

void UpdateFrontEndCommandObject(FrontEndCommandObject* object);
// 1 when the command-object pointer is set.
int32_t HasFrontEndCommandObject();
// Command 17 or 15, pending 1, without an online request; 1.
int32_t PostUserListCommand(FrontEndCommandObject* object);
void SetListDone(FrontEndCommandObject* object);
// The starts of the online requests: the layer's answer; when non-zero the
// command code and pending 1. A null object starts nothing and answers 0.
int32_t StartHandoffCommand(FrontEndCommandObject* object);
int32_t StartCommandVarKindA(FrontEndCommandObject* object);
int32_t StartSessionLeaveCommand(FrontEndCommandObject* object);
int32_t StartCommandKind53B(FrontEndCommandObject* object);
// Kind 53 while the game root part's session flag is set, else 53B.
int32_t StartCommandKind53Pick(FrontEndCommandObject* object);
// Takes the outcome of a command 5: 1 (and clears the object) only for a
// failed one with mode 2; a finished one with its follow-up is cleared and
// answers 0; anything else answers 0 unchanged.
int32_t TakeCommand5Outcome(FrontEndCommandObject* object, int32_t mode);
// The online layer's pending request: -1 failed, 1 finished, 0 running.
int32_t PollFrontEndRequest();

// The online status queries (the argument is not read).
int32_t GetOnlineFailureClass(const FrontEndCommandObject* object);
int32_t GetOnlineFailureTextId(const FrontEndCommandObject* object);
int32_t FrontEndNoticeCheckA(const FrontEndCommandObject* object);
int32_t FrontEndNoticeCheckB(const FrontEndCommandObject* object);
int32_t OnlineUserStateActive(const FrontEndCommandObject* object = nullptr);
int32_t RunUserServiceOpB(const FrontEndCommandObject* object);
