// VoiceChatManager: the voice chat manager. It keeps the roster of voice
// talkers of the session (the local member and the remote members, each by
// its 64-bit user id) with their mute states in both directions and their
// voice availability, exchanges those states with the peers in one-byte
// control messages (kinds 4 and 6), moves voice data (kind 5) between the
// voice engine and the peers, and registers the described talkers with the
// voice engine. The hub creates it, tells it every event (it takes peer
// messages and the session's member lists) and steps it every update.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_timer.h"
#include "online/services/hub_events.h"
#include "online/services/member_records.h"
#include "online/services/notification_hub.h"
#include "online/services/voice_containers.h"
#include "online/values/id_values.h"

// Peer message kinds of voice chat.
inline constexpr uint32_t kVoiceKindMute = 4;
inline constexpr uint32_t kVoiceKindData = 5;
inline constexpr uint32_t kVoiceKindState = 6;
// Signal bits of a roster entry's pending word and of the control bytes.
inline constexpr uint32_t kVoiceAskState = 0x02;
inline constexpr uint32_t kVoiceAnswerState = 0x04;
inline constexpr uint32_t kVoiceAskMute = 0x10;
inline constexpr uint32_t kVoiceAnswerMute = 0x20;
inline constexpr uint8_t kVoiceStateOn = 0x01;
inline constexpr uint8_t kVoiceMutesYou = 0x08;
// The voice chat manager's states.
inline constexpr uint32_t kVoiceIdle = 0;
inline constexpr uint32_t kVoiceLocalAdded = 1;
inline constexpr uint32_t kVoiceRunning = 2;
inline constexpr uint32_t kVoiceRemoved = 3;

class ParticipantImage {
 public:
  ParticipantImage() = default;
  ParticipantImage(const ParticipantImage&) = delete;
  ParticipantImage& operator=(const ParticipantImage&) = delete;
  ~ParticipantImage() = default;  // the buffer frees its block

  uint32_t pending = 0;
  uint32_t changed = 0;
  uint32_t isLocal = 0;
  uint32_t mutedByLocalUser = 0;
  uint32_t mutedByGame = 0;
  uint32_t mutedByPeer = 0;
  uint32_t hasVoice = 0;
  uint32_t userData = 0;  // the local member's controller index
  Id64 userId;
  uint32_t inUse = 0;
  VoiceBuffer outgoing;
};
// Member by member, the outgoing bytes copied; 0 when they could not be.
uint32_t RosterEntryAssign(ParticipantImage* to, const ParticipantImage* from);
using RosterArray = OnlineArrayHead<ParticipantImage>;

class VoiceChatManager : public HubListener {
 public:
  VoiceChatManager();
  ~VoiceChatManager() override;

  // Peer messages (type 1) and the session's member lists.
  void OnHubEvent(const HubEvent* event) override;

  ParticipantImage* FindMember(const Id64& id);
  uint32_t AddMember(uint32_t isLocal, uint32_t userData, const Id64& id);
  // which 1: muted by a local user or the game; 2: by the peer; else any.
  // An unknown id counts as muted.
  uint32_t IsMuted(const Id64& id, uint32_t which);
  uint32_t GetHasVoice(const Id64& id);
  uint32_t SetHasVoice(const Id64& id, uint32_t value);
  uint32_t SetMutedByGame(const Id64& id, uint32_t value);
  // The voice engine made on the first start: (local limit, remote limit,
  // hardware thread, last word, option).
  uint32_t StartVoice(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  // Back to idle: the engine released, the roster, queue and talkers gone.
  void StopVoice();
  void SetVoiceAllowed(uint32_t value) { voiceAllowed = value; }
  uint32_t IsMemberTalking(const Id64& id);
  // Voice on or off: off tells every remote member first; every described
  // talker is registered again or unregistered.
  uint32_t SetLocalFlag(uint32_t value);
  // Registers one described talker (a member that left: unregisters and
  // removes it).
  uint32_t ApplyTalker(const MemberRecord& desc);
  // The owner's id removes every remote member.
  void RemoveMember(const Id64& id);
  // 1 when the message was one of voice chat's and was taken.
  uint32_t HandlePeerMessage(const PeerMessageEvent* event);

  void Update();
  void SendSignals();
  void RefreshMuteAndCapture();
  void BroadcastLocalVoice();
  uint32_t AppendLocalVoice(const uint8_t* bytes, uint32_t length);
  void Pump();

  uint32_t state = kVoiceIdle;
  uint32_t startArgA = 0;
  uint32_t startArgB = 0;
  uint32_t feedBusy = 0;
  OnlineTimer retryTimer;
  uint32_t voiceAllowed = 1;
  uint32_t localRegistered = 0;
  uint32_t localFlag = 1;
  ParticipantImage local;
  RosterArray remotes{2, nullptr, 0, 0, 16};
  VoicePacketQueue incoming;
  uint32_t sendRounds = 0;
  MemberRecordArray records{2, nullptr, 0, 0, 16};  // the described talkers

 private:
  uint32_t Eligible(const Id64& id);
  uint32_t SendControl(const Id64& id, uint32_t kind, uint8_t byte);
  void ClearLocal();
  void DestroyRemotes();
  void DestroyRecords();
  void OnMemberList(const HubEvent* event);
};

VoiceChatManager* CreateVoiceChatManager();
VoiceChatManager* GetVoiceChatManager();
void DestroyVoiceChatManager();
