// Values of the profile family: what the console's user, notification and
// message services are asked with, the boot's creation arguments and the
// limits of the achievement writer's storage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace profile_data {

// The boot's CreateProfileManager arguments: frame group 0, twelve
// achievements, five presence values, heap category 3.
inline constexpr int32_t kManagerGroup = 0;
inline constexpr int32_t kAchievementCount = 12;
inline constexpr int32_t kPresenceCount = 5;
inline constexpr uint32_t kProfileHeapCategory = 3;

inline constexpr int32_t kUserCount = 4;

// The notification areas the handler listens to: the system area and the
// party area.
inline constexpr uint64_t kListenerAreas = 0x81;

// System notification ids and the event codes they map to.
inline constexpr uint32_t kNotifySystemUi = 9;
inline constexpr uint32_t kNotifySignInChanged = 10;
inline constexpr uint32_t kNotifyStorageDevices = 11;
inline constexpr uint32_t kNotifyPartyMembers = 0x0E040002;
inline constexpr int32_t kEventNone = 0;
inline constexpr int32_t kEventSignIn = 1;
inline constexpr int32_t kEventSystemUi = 2;
inline constexpr int32_t kEventStorage = 8;
inline constexpr int32_t kEventParty = 22;
// Codes that make the handler read the party list again (2 and 22).
inline constexpr int32_t kPartyEventBits = 0x16;

// A refresh deferred while nobody is signed in waits this many ticks (ms).
inline constexpr uint32_t kDeferredRefreshTicks = 1000;

// Sign-in states of the console.
inline constexpr uint32_t kSignedOut = 0;
inline constexpr uint32_t kSignedInLocally = 1;
inline constexpr uint32_t kSignedInToLive = 2;
// XamUserGetSigninInfo and XamUserGetXUID flags the handler passes.
inline constexpr uint32_t kSigninInfoFlags = 2;
inline constexpr uint32_t kXuidFlags = 7;

// The party member list as the system writes it (big-endian).
inline constexpr size_t kPartyListBytes = 3848;
inline constexpr size_t kPartyListHeaderBytes = 8;
inline constexpr size_t kPartyMemberBytes = 120;
inline constexpr size_t kPartyMaxMembers = 32;
inline constexpr size_t kPartyMemberXuid = 0;
inline constexpr size_t kPartyMemberTitleId = 32;
inline constexpr size_t kPartyMemberFlags = 36;
inline constexpr size_t kPartyMemberSessionId = 40;
inline constexpr size_t kPartySessionIdBytes = 8;
inline constexpr uint32_t kPartyInSessionFlag = 8;
inline constexpr uint32_t kPartyListQueryFlag = 1;
// The list query's answer when the user is in no party: the list is cleared.
inline constexpr uint32_t kPartyListNoParty = 0x807D0003u;

// Sign-in screen modes and the system flags they select.
inline constexpr int32_t kSignInModeLocal = 0;
inline constexpr int32_t kSignInModeLive = 1;
inline constexpr uint32_t kSignInFlagsLocal = 1;
inline constexpr uint32_t kSignInFlagsLive = 2;
// Party call flags.
inline constexpr uint32_t kParty779Flag = 1;
inline constexpr uint32_t kParty2816Flag = 1;

// Online user ids of a guest: bits 48-51 hold 9 and bits 54-55 are not both 0.
inline constexpr int kXuidKindShift = 48;
inline constexpr uint64_t kXuidKindMask = 0xF;
inline constexpr uint64_t kXuidOnlineKind = 9;
inline constexpr int kXuidGuestShift = 54;
inline constexpr uint64_t kXuidGuestMask = 0x3;

// Privilege questions: user index 255 asks about every signed-in user.
inline constexpr uint32_t kAllSignedInUsers = 255;
inline constexpr uint32_t kPrivilegeMultiplayer = 254;
inline constexpr uint32_t kPrivilegeCommunications = 252;
inline constexpr uint32_t kPrivilegeCommunicationsFriends = 251;
inline constexpr uint32_t kPrivilegeProfileViewing = 249;
inline constexpr uint32_t kPrivilegeProfileViewingFriends = 248;
inline constexpr uint32_t kPrivilegeUserContent = 247;
inline constexpr uint32_t kPrivilegeUserContentFriends = 246;
inline constexpr uint32_t kPrivilegePresence = 244;
inline constexpr uint32_t kPrivilegePresenceFriends = 243;

// The user service of the system and its messages.
inline constexpr uint32_t kUserServiceApp = 251;
inline constexpr uint32_t kMessageUserContext = 0xB0006;
inline constexpr uint32_t kMessageAchievementWrite = 0xB0008;
// The presence request: a 24-byte block with the presence context.
inline constexpr size_t kPresenceBlockBytes = 24;
inline constexpr size_t kPresenceUserOffset = 0;
inline constexpr size_t kPresenceZeroOffset = 8;
inline constexpr size_t kPresenceContextOffset = 16;
inline constexpr size_t kPresenceValueOffset = 20;
inline constexpr uint32_t kPresenceContextId = 0x8001;
// The value every user but the active one shows.
inline constexpr uint32_t kPresenceIdle = 4;

// The achievement writer's storage: a batch of 50 pairs, 30 waiting batches.
inline constexpr size_t kBatchPairs = 50;
inline constexpr size_t kBatchQueue = 30;
inline constexpr size_t kBatchBytes = 404;
inline constexpr size_t kBatchCountOffset = 400;
inline constexpr size_t kAchievementBlockBytes = 8;
inline constexpr size_t kContentBytes = 308;
// The platform's answers to a write: taken, and the refusal.
inline constexpr uint32_t kWriteUnderWay = 997;
inline constexpr uint32_t kWriteRefused = 1627;
inline constexpr uint32_t kWriteIncomplete = 996;

}  // namespace profile_data
