/*
 * Carries the game's profile calls to the one handler that a boot singleton owns. A call reaches
 * the handler through HandlerOf and goes on either to one of its virtuals or to one of its
 * services, which can be null on their own and so are tested separately. CreateProfileManager has
 * to run before the forwarding calls answer more than their defaults, and UpdateProfileManager has
 * to run once per frame to keep the handler's state current. A few functions also ask the game
 * root for the active user, or the console itself.
 */
#include "screens/profile/profile_manager.h"

#include "engine/core/heap_object.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/keyed_record_root.h"
#include "engine/records/root_parts.h"
#include "runtime/xapi/xconfig.h"
#include "screens/profile/privilege_cache.h"
#include "screens/profile/profile_services.h"
#include "ui/input/input_focus.h"

ProfileManager* gProfileManager = nullptr;

namespace {

// Folds both absences, no manager and a manager whose handler could not be created, into one null,
// so the functions below need a single test.
ProfileHandler* HandlerOf(ProfileManager* manager) { return manager != nullptr ? manager->handler : nullptr; }

// Loads the singleton at the moment of the call instead of remembering a manager. The query can
// therefore stay installed after the manager is gone: it then finds null and answers 0.
int32_t SingletonSystemUIShowing() { return IsProfileSystemUIShowing(gProfileManager); }

}  // namespace

// The query goes in before the handler exists. Until CreateProfileManager has stored one, it
// answers 0, not showing.
ProfileManager::ProfileManager(HandlerGroup group) : FrameHandler(group, 1) {
  SetSystemUiQuery(&SingletonSystemUIShowing);
}

ProfileManager::~ProfileManager() {
  // The handler must be a heap object or null by now. Code that puts an object of its own here has
  // to set the pointer back to null before the manager is destroyed.
  if (handler != nullptr) DeleteHeapObject(handler, 1);
  handler = nullptr;
  if (operation != nullptr) DeleteHeapObject(operation, 1);
  // Nulling after the delete keeps a later HandlerOf or operation lookup in the same teardown from
  // returning freed memory.
  operation = nullptr;
  // The dispatcher's teardown deletes its frame handlers, this one among
  // them: the singleton must not outlive it.
  if (gProfileManager == this) gProfileManager = nullptr;
}

void CreateProfileManager(int32_t group, int32_t achievementCount, int32_t presenceCount,
                          uint32_t heapCategory) {
  if (gProfileManager != nullptr) return;
  // The thread's heap selection is shared by whatever runs next on this thread, so it is saved
  // here and put back at the end. The early return above comes before the switch and has nothing
  // to restore.
  const uint32_t previousHeap = GetThreadHeap();
  SetThreadHeap(heapCategory);
  CreateHeapSingleton<ProfileManager>(gProfileManager, [&](void* memory) {
    auto* manager = new (memory) ProfileManager(group);
    // Runs while the category is still selected, because the handler is allocated on the thread's
    // current heap. A null result is kept: the manager then exists without a handler and its
    // forwarding calls give their defaults.
    manager->handler = CreateProfileHandler(achievementCount, presenceCount);
    return manager;
  });
  SetThreadHeap(previousHeap);
}

void DestroyProfileManager() { DestroyHeapSingleton(gProfileManager, &DeleteHeapObject<ProfileManager>); }

void UpdateProfileManager(ProfileManager* manager) {
  if (ProfileHandler* h = HandlerOf(manager)) h->PollSystemNotifications();
}

int32_t IsProfileSystemUIShowing(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->IsSystemUIShowing() : 0;
}

uint32_t IsProfileUserSignedIn(ProfileManager* manager, int32_t user) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->IsUserSignedIn(user) : 0;
}

uint32_t IsProfileUserOnLive(ProfileManager* manager, int32_t user) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->IsUserSignedInToLive(user) : 0;
}

int32_t GetSignInChangeUser(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->GetSignInChangeUser() : 0;
}

// The handler's own answer is dropped, so 1 does not mean that the screen opened. Whether it did
// shows in IsProfileSystemUIShowing, since an accepted request marks the interface as showing at
// once.
uint32_t ShowProfileSignInUI(ProfileManager* manager, uint32_t panes, int32_t mode) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr) return 0;
  (void)h->ShowSignInUI(panes, mode);
  return 1;
}

uint32_t ProfileUserIdRequest(ProfileManager* manager, int32_t user, uint64_t xuid) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr) return 0;
  (void)h->ShowGamerCardUI(user, xuid);
  return 1;
}

// Opens the achievements screen for the user; as with the sign-in request, 1 only tells that a
// handler took the call.
uint32_t ProfileUserRequestA(ProfileManager* manager, int32_t user) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr) return 0;
  (void)h->ShowAchievementsUI(user);
  return 1;
}

// Passes on the party request tied to sign-in and hides its outcome in the same way.
uint32_t ProfileUserRequestB(ProfileManager* manager, int32_t user) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr) return 0;
  (void)h->PartyRequestOnSignIn(user);
  return 1;
}

// Unlike the two requests above, this returns what the handler answered, so 0 can mean either a
// refusal or no handler.
uint32_t ProfileArgRequestA(ProfileManager* manager, int32_t arg) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->PartyRequestFromSession(arg) : 0;
}

uint32_t ProfileArgRequestB(ProfileManager* manager, int32_t arg) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->ShowFriendsUI(arg) : 0;
}

// Sign-in is tested before the setter is used, so a signed-out user causes no request. A status of
// 0 also stands for a sent request, so the result alone does not tell sent from skipped.
uint32_t ProfileHandlerQuery(ProfileManager* manager, int32_t user, uint32_t value) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr || h->IsUserSignedIn(user) == 0 || h->presence == nullptr) return 0;
  return h->presence->SetUserPresence(user, value);
}

void ForEachProfileHandlerEntry(ProfileManager* manager, uint32_t value) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr || h->presence == nullptr) return;
  // With users 0 and 2 signed in and 2 active, user 0 gets the idle value and user 2 the mapped
  // one; 1 and 3 get no request. The choice between the two values is made in the setter, which
  // asks the game root anew for each user.
  for (int32_t user = 0; user < profile_data::kUserCount; ++user) {
    if (h->IsUserSignedIn(user) != 0) h->presence->SetActiveUserPresence(user, value);
  }
}

void ResetInactiveUserPresence(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr || h->presence == nullptr) return;
  // Sign-in is not tested here, so signed-out users get the idle request too. The setter itself
  // leaves out the active user.
  for (int32_t user = 0; user < profile_data::kUserCount; ++user) h->presence->ResetUserPresence(user);
}

// A missing cache answers 0, the same as a missing privilege, so communication counts as not
// allowed until the cache exists.
uint32_t ProfileCanCommunicate(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr && h->privileges != nullptr ? h->privileges->HasCommunicationPrivilege() : 0;
}

uint32_t ProfileCanCommunicateWithFriends(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr && h->privileges != nullptr ? h->privileges->HasFriendsCommunicationPrivilege() : 0;
}

void SubmitProfileAchievements(ProfileManager* manager, int32_t user, const int32_t* indices, int32_t count) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr || GetRecordStoreFlag() == 0 || h->achievements == nullptr) return;
  h->achievements->SubmitAchievements(user, indices, count);
}

void SetAchievementContent(ProfileManager* manager, const uint8_t* const* ref) {
  ProfileHandler* h = HandlerOf(manager);
  if (h != nullptr && h->achievements != nullptr) h->achievements->SetAchievementContentBlock(ref);
}

// Needs no manager. The buffer must have room for 16 bytes, the size given to the system.
uint32_t GetActiveProfileName(char* buffer) {
  return XamUserGetName(DWORD(GetActiveUser(GetGameRoot())), buffer, 16);
}

int32_t GetProfilePartyMemberCount(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->GetPartyMemberCount() : 0;
}

int32_t GetProfilePartySessionMemberCount(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  return h != nullptr ? h->GetPartySessionMemberCount() : 0;
}

uint32_t ProfileSignInQuery(ProfileManager* manager, uint32_t user) {
  if (ProfileHandler* h = HandlerOf(manager)) return h->IsUserSignedIn(int32_t(user));
  // The console reports 0 for signed out, 1 for a local sign-in and 2 for Live; 1 and 2 both
  // become 1 here.
  return XUserGetSigninState(user) != 0 ? 1 : 0;
}

uint32_t ProfileActiveUser(ProfileManager* manager) {
  if (HandlerOf(manager) == nullptr) return 0;
  const int32_t active = GetActiveUser(GetGameRoot());
  // No active user, a negative index, comes out as 0, which is also the answer for user 0. A
  // caller that has to tell them apart must ask the game root, as IsProfileSlotReady does.
  return active >= 0 ? uint32_t(active) : 0;
}

// The returned operation stays owned by the handler or the manager; callers start and poll it but
// must not delete it, and must not keep it across InstallProfileOperation.
ProfileHandlerOperation* GetProfileHandlerOperation(ProfileManager* manager) {
  ProfileHandler* h = HandlerOf(manager);
  if (h == nullptr) return nullptr;
  if (ProfileHandlerOperation* own = h->Operation()) return own;
  return manager->operation;
}

// Takes ownership on both paths, so the caller must not delete the operation afterwards, nor use
// it when there was no manager. Passing null just removes the installed one. The held operation is
// deleted first, so the new one must be a different object.
void InstallProfileOperation(ProfileManager* manager, ProfileHandlerOperation* operation) {
  if (manager == nullptr) {
    if (operation != nullptr) DeleteHeapObject(operation, 1);
    return;
  }
  if (manager->operation != nullptr) DeleteHeapObject(manager->operation, 1);
  manager->operation = operation;
}

uint32_t IsProfileSlotReady() {
  const int32_t controller = GetActiveUser(GetGameRoot());
  // A negative index means no active user and must not go on to the handler as a user number.
  if (controller < 0) return 0;
  return IsProfileUserOnLive(gProfileManager, controller) != 0 ? 1 : 0;
}
