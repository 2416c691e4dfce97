// The parameter and result records of the quality-of-service manager tasks
// (kinds 31-33) and the voice roster tasks (kinds 18-22). The request side
// owns them; they carry the fields the tasks read.
// Borrowed pointers (the target entries, the reply data) stay the request's:
// a clone copies the pointer, never the bytes.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/peer_id_record.h"
#include "online/requests/task_message.h"
#include "online/values/id_values.h"

inline constexpr uint32_t kQosLookupStartRecordKind = 31;
inline constexpr uint32_t kQosLookupReleaseRecordKind = 32;
inline constexpr uint32_t kQosListenDataRecordKind = 33;
inline constexpr uint32_t kVoiceLocalFlagQueryRecordKind = 18;
inline constexpr uint32_t kVoiceGameMuteSetRecordKind = 19;
inline constexpr uint32_t kVoiceMuteQueryRecordKind = 20;
inline constexpr uint32_t kVoiceHasVoiceQueryRecordKind = 21;
inline constexpr uint32_t kVoiceTalkingQueryRecordKind = 22;

// Kind 31: the hosts to probe (address, session id and key of each entry).
class QosLookupStartMessage : public TaskMessage {
 public:
  QosLookupStartMessage() : TaskMessage(kQosLookupStartRecordKind) {}
  TaskMessage* Clone() const override;
  const PeerIdRecord* entries = nullptr;  // borrowed
  uint32_t entryCount = 0;
};

// Kinds 32 and 18 (and any kind without fields): the kind word alone.
class TaskKindRecord : public TaskMessage {
 public:
  explicit TaskKindRecord(uint32_t kind) : TaskMessage(kind) {}
  TaskMessage* Clone() const override;
};

// The short kind-47 block the connectivity check hands its kind-48 task:
// the kind word and a user index.
inline constexpr uint32_t kQosCheckRecordKind = 47;
class QosCheckRecord : public TaskMessage {
 public:
  QosCheckRecord() : TaskMessage(kQosCheckRecordKind) {}
  TaskMessage* Clone() const override;
  uint8_t userIndex = 0;
};

// Kind 33: the game bytes to publish as the listen reply data.
class QosListenDataMessage : public TaskMessage {
 public:
  QosListenDataMessage() : TaskMessage(kQosListenDataRecordKind) {}
  TaskMessage* Clone() const override;
  const uint8_t* data = nullptr;  // borrowed
  uint32_t length = 0;
};

// Kinds 19-22: the members asked about (kind 20 first says whether every
// mute counts; kind 19 carries one value per member).
class VoiceMembersRecord : public TaskMessage {
 public:
  explicit VoiceMembersRecord(uint32_t kind) : TaskMessage(kind) {}
  ~VoiceMembersRecord() override;
  TaskMessage* Clone() const override;
  uint32_t allSources = 0;  // kind 20
  Id64Array members{2, nullptr, 0, 0, 16};
  WordArray values{2, nullptr, 0, 0, 16};  // kind 19
};
// Appends a member (and its value, for kind 19); 1, or 0 without storage.
uint32_t VoiceMembersRecordAdd(VoiceMembersRecord* record, const Id64& id, uint32_t value = 0);

// The result of kind 18: one word.
class VoiceWordResult : public PlainTaskMessage {
 public:
  explicit VoiceWordResult(uint32_t kind) : PlainTaskMessage(kind) {}
  TaskMessage* Clone() const override;
  uint32_t word = 0;
};

// The results of kinds 20-22: one word per member, in the members' order.
class VoiceWordsResult : public PlainTaskMessage {
 public:
  explicit VoiceWordsResult(uint32_t kind) : PlainTaskMessage(kind) {}
  ~VoiceWordsResult() override;
  TaskMessage* Clone() const override;
  WordArray words{2, nullptr, 0, 0, 16};
};
