/*
 * Tracks one front-end command through two words, its code and its pending state. A start function
 * asks the online layer to begin a request and, if accepted, marks the command running. Run then
 * polls the layer on later frames and writes the outcome back into the same two words, which
 * screens read. The requests and queries go through the shared gFrontEndState rather than through
 * the object.
 */
#include "screens/frontend/frontend_command_object.h"

#include <iterator>

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "online/front_end_state.h"
#include "screens/frontend/frontend_data.h"

FrontEndCommandObject* gFrontEndCommandObject = nullptr;

namespace fc = frontend_command;
namespace fp = frontend_pending;

FrontEndCommandObject::FrontEndCommandObject() : FrameHandler(frontend_data::kCommandObjectGroup) {}

FrontEndCommandObject::~FrontEndCommandObject() {
  if (gFrontEndCommandObject == this) gFrontEndCommandObject = nullptr;
}

void FrontEndCommandObject::Run() { UpdateFrontEndCommandObject(this); }

namespace {

void MarkCommand(FrontEndCommandObject* object, int32_t command) {
  object->command = command;
  object->pending = fp::kRunning;
}

// Only a running command is polled, so an outcome stays put until it is taken or another command
// is marked. A failure keeps the command code, which still tells what failed; success replaces it
// with 9.
void PollCommand(FrontEndCommandObject* object) {
  if (object->pending != fp::kRunning) return;
  const int32_t r = PollFrontEndRequest();
  if (r == -1) {
    object->pending = fp::kFailed;
  } else if (r == 1) {
    object->command = fc::kFinished;
    object->pending = fp::kIdle;
  }
}

void PollCommandWithFollowUp(FrontEndCommandObject* object) {
  if (object->pending != fp::kRunning) return;
  const int32_t r = PollFrontEndRequest();
  if (r == -1) {
    object->pending = fp::kFailed;
  } else if (r == 1) {
    // Runs once per command, because pending leaves kRunning right after. A finished command 5
    // thus ends as pending 2 with code 6 for a non-zero answer, or 7 for zero.
    const int32_t answer = RunRequestFollowUp(gFrontEndState);
    object->pending = fp::kFollowUp;
    object->command = answer != 0 ? fc::kFollowUpYes : fc::kFollowUpNo;
  }
}

// The request has already been attempted when this runs; a zero answer leaves the previous command
// and pending words untouched.
int32_t StartWithAnswer(FrontEndCommandObject* object, int32_t answer, int32_t command) {
  if (answer != 0) MarkCommand(object, command);
  return answer;
}

}  // namespace

void UpdateFrontEndCommandObject(FrontEndCommandObject* object) {
  if (object == nullptr) return;
  const int32_t c = object->command;
  if (c == fc::kUserEntries || c == fc::kHandoff) {
    PollCommandWithFollowUp(object);
  } else if (c >= 1 && c <= fc::kLast && c != fc::kFollowUpYes && c != fc::kFollowUpNo &&
             c != fc::kFinished) {
    PollCommand(object);
  }
}

int32_t HasFrontEndCommandObject() { return gFrontEndCommandObject != nullptr ? 1 : 0; }

int32_t PostUserListCommand(FrontEndCommandObject* object) {
  if (object == nullptr) return 0;
  MarkCommand(object, fc::kUserListRequest);
  return 1;
}

void SetListDone(FrontEndCommandObject* object) {
  if (object != nullptr) MarkCommand(object, fc::kListDone);
}

int32_t StartHandoffCommand(FrontEndCommandObject* object) {
  if (object == nullptr || GetFrontEndStateWordA() == 0) return 0;
  return StartWithAnswer(object, BeginKind5Request(gFrontEndState), fc::kHandoff);
}

int32_t StartCommandVarKindA(FrontEndCommandObject* object) {
  if (object == nullptr) return 0;
  return StartWithAnswer(object, BeginVarKindARequest(gFrontEndState), fc::kVarKindA);
}

int32_t StartSessionLeaveCommand(FrontEndCommandObject* object) {
  if (object == nullptr) return 0;
  return StartWithAnswer(object, BeginKind53Request(gFrontEndState), fc::kSessionLeave);
}

int32_t StartCommandKind53B(FrontEndCommandObject* object) {
  if (object == nullptr) return 0;
  return StartWithAnswer(object, BeginKind53BRequest(gFrontEndState), fc::kPendingDrainB);
}

int32_t StartCommandKind53Pick(FrontEndCommandObject* object) {
  const GameRootPart* part = FindGameRootPart();
  // A missing root part counts as no session and takes the 53B path.
  const bool session = part != nullptr && part->words[GameRootPart::kOperationVariant] != 0;
  return session ? StartSessionLeaveCommand(object) : StartCommandKind53B(object);
}

int32_t TakeCommand5Outcome(FrontEndCommandObject* object, int32_t mode) {
  if (object == nullptr || object->command != fc::kHandoff) return 0;
  if (object->pending == fp::kFailed) {
    // With any other mode the failure stays in place: a call with mode 0 answers 0, and a later
    // one with mode 2 still answers 1 and clears both words.
    if (mode != 2) return 0;
    object->pending = 0;
    object->command = 0;
    return 1;
  }
  if (object->pending == fp::kFollowUp) {
    object->pending = 0;
    object->command = 0;
  }
  return 0;
}

int32_t PollFrontEndRequest() {
  const int32_t r = CallRootEntryForUser(gFrontEndState, 0);
  // Any answer besides -1 and 1 is folded to 0, so the command keeps running.
  return r == -1 || r == 1 ? r : 0;
}

int32_t GetOnlineFailureClass(const FrontEndCommandObject*) {
  if (IsFrontEndOnlineReady() == 0) return frontend_data::kFailureClassNotReady;
  // The unsigned cast lets one bound test reject negative words too: -1 becomes 4294967295 and
  // gives class 6, while word 6 reads class 2 from the table.
  const uint32_t w = uint32_t(GetOutcomeClass(gFrontEndState, 0));
  if (w >= std::size(frontend_data::kFailureClassByError)) return frontend_data::kFailureClassNotReady;
  return frontend_data::kFailureClassByError[w];
}

int32_t GetOnlineFailureTextId(const FrontEndCommandObject*) {
  if (IsFrontEndOnlineReady() == 0) return frontend_data::kFailureTextNotReady;
  return GetOutcomeMessage(gFrontEndState, 0);
}

int32_t FrontEndNoticeCheckA(const FrontEndCommandObject*) {
  return IsFrontEndOnlineReady() != 0 ? FrontEndNoticeQueryA(gFrontEndState) : 0;
}

int32_t FrontEndNoticeCheckB(const FrontEndCommandObject*) {
  return IsFrontEndOnlineReady() != 0 ? FrontEndNoticeQueryB(gFrontEndState) : 0;
}

int32_t OnlineUserStateActive(const FrontEndCommandObject*) { return GetOnlineUserState(gFrontEndState); }

int32_t RunUserServiceOpB(const FrontEndCommandObject*) { return UserServiceQueryB(gFrontEndState); }

void CreateOperationWatcher() {
  // An existing object is kept, along with any command it is running.
  if (gFrontEndCommandObject != nullptr) return;
  gFrontEndCommandObject = NewHeapObject<FrontEndCommandObject>();
}

void DestroyOperationWatcher() {
  if (gFrontEndCommandObject != nullptr) DeleteHeapObject(gFrontEndCommandObject, 1);
  gFrontEndCommandObject = nullptr;
}
