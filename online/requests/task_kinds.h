// The platform task kinds the library's requests start and its task driver
// runs (the type code of a task's message and reply), one name each.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOnlineStartTaskKind = 1;
inline constexpr uint32_t kOnlineStopTaskKind = 2;
inline constexpr uint32_t kSessionCreateTaskKind = 3;
inline constexpr uint32_t kSessionDeleteTaskKind = 4;
inline constexpr uint32_t kSessionSearchTaskKind = 5;
inline constexpr uint32_t kTitleAddressTaskKind = 6;
inline constexpr uint32_t kSessionLeaveTaskKind = 8;
inline constexpr uint32_t kSessionMembershipTaskKind = 9;
inline constexpr uint32_t kPeerBroadcastTaskKind = 10;
inline constexpr uint32_t kSessionHostChangeTaskKind = 11;
inline constexpr uint32_t kPeerHandshakeTaskKind = 12;
inline constexpr uint32_t kPeerSessionLookupTaskKind = 16;
inline constexpr uint32_t kVoiceLocalFlagSetTaskKind = 17;
inline constexpr uint32_t kVoiceLocalFlagQueryTaskKind = 18;
inline constexpr uint32_t kVoiceGameMuteSetTaskKind = 19;
inline constexpr uint32_t kVoiceMuteQueryTaskKind = 20;
inline constexpr uint32_t kVoiceHasVoiceQueryTaskKind = 21;
inline constexpr uint32_t kVoiceTalkingQueryTaskKind = 22;
inline constexpr uint32_t kGameInviteTaskKind = 23;
inline constexpr uint32_t kFlagByteTaskKind = 24;
inline constexpr uint32_t kQosLookupStartTaskKind = 31;
inline constexpr uint32_t kQosLookupReleaseTaskKind = 32;
inline constexpr uint32_t kQosListenDataTaskKind = 33;
inline constexpr uint32_t kSessionStartTaskKind = 34;
inline constexpr uint32_t kSessionEndTaskKind = 35;
inline constexpr uint32_t kStatsReadTaskKind = 36;
inline constexpr uint32_t kStatsWriteTaskKind = 37;
// Kind 38 refuses every request in Validate (0x10006 for its own record,
// 0x10009 for a missing or foreign one).
inline constexpr uint32_t kUnsupportedTaskKind = 38;
inline constexpr uint32_t kUserQueryTaskKind = 40;
inline constexpr uint32_t kStorageDownloadTaskKind = 41;
inline constexpr uint32_t kStorageEnumerateTaskKind = 42;
inline constexpr uint32_t kStoragePathRequestTaskKind = 43;
inline constexpr uint32_t kFriendListTaskKind = 44;
inline constexpr uint32_t kTextVerifyTaskKind = 47;
inline constexpr uint32_t kQosServiceLookupTaskKind = 48;
inline constexpr uint32_t kTextEnumerateTaskKind = 50;
