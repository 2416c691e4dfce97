// The player profile manager, created at boot when it does not exist.
#pragma once

#include <cstdint>

class ProfileHandlerOperation;

// The manager's handler object: the profile work of each frame and the
// active user. The front end installs one; the manager has none before.
class ProfileHandler {
 public:
  virtual ~ProfileHandler() = default;
  virtual void FrameStep() = 0;
  virtual uint32_t ActiveUser() = 0;
  // Non-zero when the user is signed in; the default asks the console.
  virtual uint32_t SignInQuery(uint32_t user);
  // Slot 13: starts the system operation for the user (the profile's own
  // screen); slot 3 (Busy) answers while it is up.
  virtual void StartSystemOperation(uint32_t user);
  // The presence setter: tells the console what the signed-in user is
  // doing; the default has no setter and sends nothing.
  virtual void SetActiveUserPresence(uint32_t user, uint32_t value);
  // Slot 3: non-zero while the manager is busy (a sign-in or a profile
  // being taken into use). The default: never busy.
  virtual uint32_t Busy() { return 0; }
  // Slot 5: non-zero when the controller's profile is ready (the default:
  // the controller's user is signed in).
  virtual uint32_t ProfileReady(int32_t controller) {
    return controller >= 0 ? SignInQuery(uint32_t(controller)) : 0;
  }
  // Slot 4: non-zero when the controller's rows that need a profile are
  // available (the default: its profile is ready).
  virtual uint32_t RowsAvailable(int32_t controller) { return ProfileReady(controller); }
  // Slot 9 (1, 1): starts the system sign-in of a user. The default has no
  // sign-in to show.
  virtual void StartSignIn(int32_t, int32_t) {}
  // Slot 14: takes the controller's profile into use.
  virtual void TakeProfile(int32_t) {}
  // Slot 1: a profile was written for the user (code 2 after a save). The
  // default has nothing to refresh.
  virtual void ProfileWritten(uint32_t /*user*/, int32_t /*code*/) {}
  // The profile operation object the handler holds; null while none.
  virtual ProfileHandlerOperation* Operation() { return nullptr; }
};

// The operation the profile handler runs once a profile was taken: slot 2
// starts it, slot 3 answers once it has finished, slot 5 whether it succeeded.
class ProfileHandlerOperation {
 public:
  virtual ~ProfileHandlerOperation() = default;
  virtual void Start() {}
  virtual uint32_t Finished() { return 1; }
  virtual uint32_t Succeeded() { return 1; }
};

struct ProfileManager {
  uint32_t settings[4];     // the creator's four arguments, in order
  ProfileHandler* handler;  // null while there is none
};

// Null while absent.
extern ProfileManager* gProfileManager;

// Creates the manager with the four arguments when it does not exist (an
// existing manager is kept); the pointer stays null when the allocation fails.
void CreateProfileManager(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// Destroys the manager and clears the pointer (nothing to do when absent).
void DestroyProfileManager();

// Between frames: the handler's FrameStep when the manager has a handler.
// A null manager is ignored.
void ProfileManagerFrameStep(ProfileManager* manager);
// The handler's active user; 0 without a manager or without a handler.
uint32_t ProfileActiveUser(ProfileManager* manager);
// Whether the user is signed in: the handler's answer, or the console's
// sign-in state without a manager or handler.
uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user);

// ProfileHandlerSlot13: starts the system operation for the user; 1 when
// the handler exists, else 0.
uint32_t ProfileHandlerSlot13(ProfileManager* manager, uint32_t user);
// The handler's slot 4 answer for the user slot; 0 without a manager or
// handler.
uint32_t ProfileHandlerSlot4(ProfileManager* manager, int32_t user);
// The handler's slot 3 answer (busy), 0 without a manager or handler.
uint32_t CallProfileHandlerSlot3(ProfileManager* manager);
// ProfileHandlerSlot4: the handler's row-availability answer for the
// controller; 0 without a manager or handler.
uint32_t ProfileHandlerSlot4(ProfileManager* manager, int32_t controller);
// The handler's slot 5 answer (the controller's profile is ready); 0 without one.
uint32_t CallProfileHandlerSlot5(ProfileManager* manager, int32_t controller);
// Slot 9 with (a, b): the sign-in of a user. Nothing without a handler.
void ProfileHandlerSlot9(ProfileManager* manager, int32_t a, int32_t b);
// Slot 14: the controller's profile taken into use. Nothing without a handler.
void ProfileHandlerSlot14(ProfileManager* manager, int32_t controller);
// The handler's operation object, null without one.
ProfileHandlerOperation* GetProfileHandlerOperation(ProfileManager* manager);
// Slot 1 with (root word, the code at `code`, flag): the handler hears of a
// written profile. Nothing without a manager, a handler or a code.
void CallProfileHandlerSlot1(ProfileManager* manager, uint32_t rootWord, const int32_t* code, int32_t flag);
// Sends the presence value for each signed-in user 0..3 in turn, through
// the handler's presence setter; nothing without a manager or handler.
void ForEachProfileHandlerEntry(ProfileManager* manager, uint32_t value);

// IsProfileSlotReady: 1 when the handler answers (slot 5) that the game
// root's active controller's profile is ready; 0 without a manager, a
// handler or an active controller.
uint32_t IsProfileSlotReady();
