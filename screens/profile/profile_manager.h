// The profile manager: the one object through which the game reaches the
// players' console profiles. A boot singleton that owns one profile
// handler and forwards to it; every forwarding operation takes the manager
// (callers load the singleton) and answers its default without a handler.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/profile/profile_handler.h"

class ProfileHandlerOperation;

class ProfileManager : public FrameHandler {
 public:
  // The pad readers ask the singleton whether its system UI is showing.
  explicit ProfileManager(HandlerGroup group);
  // ProfileManagerDtor: deletes the handler, then the frame handler part.
  ~ProfileManager() override;

  ProfileHandler* handler = nullptr;  // owned; null when its creation failed
  // The profile operation the boot installs (owned); null until then.
  ProfileHandlerOperation* operation = nullptr;
};

// Null while absent.
extern ProfileManager* gProfileManager;

// Creates the manager and its handler on heap category `heapCategory` when
// the singleton is not set (an existing manager is kept); the singleton
// stays null when the allocation fails.
void CreateProfileManager(int32_t group, int32_t achievementCount, int32_t presenceCount,
                          uint32_t heapCategory);
// Destroys the manager and clears the singleton (nothing when absent).
void DestroyProfileManager();
// Once per frame: the handler's PollSystemNotifications.
void UpdateProfileManager(ProfileManager* manager);

// Forwarding operations; 0 without a manager or handler unless stated.
int32_t IsProfileSystemUIShowing(ProfileManager* manager);
uint32_t IsProfileUserSignedIn(ProfileManager* manager, int32_t user);
uint32_t IsProfileUserOnLive(ProfileManager* manager, int32_t user);
int32_t GetSignInChangeUser(ProfileManager* manager);
// 1 when a handler exists, whatever the system answered.
uint32_t ShowProfileSignInUI(ProfileManager* manager, uint32_t panes, int32_t mode);
uint32_t ProfileUserIdRequest(ProfileManager* manager, int32_t user, uint64_t xuid);
uint32_t ProfileUserRequestA(ProfileManager* manager, int32_t user);
uint32_t ProfileUserRequestB(ProfileManager* manager, int32_t user);
// The handler's answer (non-zero = accepted).
uint32_t ProfileArgRequestA(ProfileManager* manager, int32_t arg);
uint32_t ProfileArgRequestB(ProfileManager* manager, int32_t arg);
// The presence request's status when the user is signed in and a setter
// exists; 0 when nothing was sent.
uint32_t ProfileHandlerQuery(ProfileManager* manager, int32_t user, uint32_t value);
// For each signed-in user 0..3 in turn, SetActiveUserPresence(user, value):
// the active user gets the value, every other signed-in user value 4.
void ForEachProfileHandlerEntry(ProfileManager* manager, uint32_t value);
void ResetInactiveUserPresence(ProfileManager* manager);
uint32_t ProfileCanCommunicate(ProfileManager* manager);
uint32_t ProfileCanCommunicateWithFriends(ProfileManager* manager);
// Submits only while the record store's flag is set (asked only when a
// handler exists) and the writer exists.
void SubmitProfileAchievements(ProfileManager* manager, int32_t user, const int32_t* indices, int32_t count);
void SetAchievementContent(ProfileManager* manager, const uint8_t* const* ref);
// The game root's active user's name (16 bytes); the system call's status.
// The active user index reaches the call unchecked.
uint32_t GetActiveProfileName(char* buffer);
// The party counts, for the step dispatcher.
int32_t GetProfilePartyMemberCount(ProfileManager* manager);
int32_t GetProfilePartySessionMemberCount(ProfileManager* manager);

// Whether the user is signed in: the handler's answer, or the console's
// sign-in state without a manager or handler.
uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user);
// The game root's active user while a handler exists (0 for none, or
// without a manager or handler).
uint32_t ProfileActiveUser(ProfileManager* manager);
// The profile operation: the handler's own when it keeps one, else the one
// the boot installed; null without a manager or handler.
ProfileHandlerOperation* GetProfileHandlerOperation(ProfileManager* manager);
// Gives the manager its profile operation (it deletes the one it had and,
// at its end, this one); nothing without a manager (the operation is then
// deleted).
void InstallProfileOperation(ProfileManager* manager, ProfileHandlerOperation* operation);
// 1 when the game root's active user is signed in to Live; 0 without a
// manager, a handler or an active user.
uint32_t IsProfileSlotReady();

// The operation the sign-in prompt starts once a profile was taken: Start,
// then Finished and Succeeded are polled.
class ProfileHandlerOperation {
 public:
  virtual ~ProfileHandlerOperation() = default;
  virtual void Start() {}
  // The start for the user whose profile was taken; the default is Start.
  virtual void StartForUser(int32_t /*user*/) { Start(); }
  virtual uint32_t Finished() { return 1; }
  virtual uint32_t Succeeded() { return 1; }
};
