// The library's small value classes: 64-bit and 32-bit ids, the opaque
// session id and key, a peer address value, an opaque 84-byte block, a name
// with an id, an id-and-name entry and the start-up settings record. Each
// can clear itself, write itself to a TaggedBuffer and read itself back
// (OnlineValue), so the larger records and the message code treat their
// members alike. Ids and blocks travel as byte blocks, most significant byte
// first.
//
// The constructors below are the documented ...Ctor operations; the free
// functions of the same names construct in place (placement) for the
// containers that keep these values in their own storage.
#pragma once

#include <cstdint>

#include "online/peer_address.h"
#include "online/values/online_string.h"
#include "online/values/online_value.h"

inline constexpr uint32_t kOpaqueBlockBytes = 84;
inline constexpr uint32_t kSessionIdBytes = 8;
inline constexpr uint32_t kSessionKeyBytes = 16;

class Id64 : public OnlineValue {
 public:
  Id64() = default;
  explicit Id64(uint64_t v) : value(v) {}
  Id64(const Id64& other) : OnlineValue(), value(other.value) {}  // QwordValueCopyCtor
  Id64& operator=(const Id64& other);                             // OnlineCopyQword8
  void Clear() override { value = 0; }
  uint32_t Write(TaggedBuffer* buffer) const override;  // an 8-byte block
  uint32_t Read(TaggedBuffer* buffer) override;         // exactly 8 bytes

  uint64_t value = 0;
};

class Id32 : public OnlineValue {
 public:
  Id32() = default;
  explicit Id32(uint32_t v) : value(v) {}
  Id32(const Id32& other) : OnlineValue(), value(other.value) {}
  Id32& operator=(const Id32& other);  // CopyId32
  void Clear() override { value = 0; }
  uint32_t Write(TaggedBuffer* buffer) const override;  // a 4-byte block
  uint32_t Read(TaggedBuffer* buffer) override;         // exactly 4 bytes

  uint32_t value = 0;
};

// A value of N opaque bytes: zero when built and cleared, read from a block
// of exactly N bytes; its owner writes the bytes.
template <uint32_t N>
class OpaqueBytesValue : public OnlineValue {
 public:
  OpaqueBytesValue() = default;
  OpaqueBytesValue(const OpaqueBytesValue& other);
  OpaqueBytesValue& operator=(const OpaqueBytesValue& other);
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;  // the owner's form: an N-byte block
  uint32_t Read(TaggedBuffer* buffer) override;         // exactly N bytes

  uint8_t bytes[N] = {};
};

// The 8 opaque bytes of a session id (= Bytes8Value).
class SessionIdValue : public OpaqueBytesValue<kSessionIdBytes> {};

// The 16 opaque bytes of a session key (= Bytes16Value). Never logged.
class SessionKeyValue : public OpaqueBytesValue<kSessionKeyBytes> {};

// A peer address held as a value (= AddressHolder = SessionHostAddress).
class PeerAddressValue : public OnlineValue {
 public:
  PeerAddressValue() = default;
  PeerAddressValue(const PeerAddressValue& other);
  PeerAddressValue& operator=(const PeerAddressValue& other);
  void Clear() override { address.Clear(); }
  uint32_t Write(TaggedBuffer* buffer) const override { return PeerAddressWrite(&address, buffer); }
  uint32_t Read(TaggedBuffer* buffer) override { return PeerAddressRead(&address, buffer); }

  PeerAddress address;
};

class OpaqueBlock : public OnlineValue {
 public:
  OpaqueBlock() = default;
  explicit OpaqueBlock(const uint8_t* source);
  OpaqueBlock(const OpaqueBlock& other);
  OpaqueBlock& operator=(const OpaqueBlock& other);
  ~OpaqueBlock() override;  // zero-fills the bytes before the object goes
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;
  // Accepts any block of at most 84 bytes; bytes past it keep their content.
  uint32_t Read(TaggedBuffer* buffer) override;

  uint8_t bytes[kOpaqueBlockBytes] = {};
};

class NameAndId : public OnlineValue {
 public:
  NameAndId() : name(1) {}
  NameAndId(const NameAndId&) = delete;
  NameAndId& operator=(const NameAndId&) = delete;
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;  // name, id, flag
  uint32_t Read(TaggedBuffer* buffer) override;

  OnlineString name;
  Id64 id;
  uint32_t flag = 0;
};

class IdNameEntry : public OnlineValue {
 public:
  IdNameEntry() : name(1) {}
  IdNameEntry(const IdNameEntry& other);
  IdNameEntry& operator=(const IdNameEntry&) = delete;
  void Clear() override;
  uint32_t Write(TaggedBuffer* buffer) const override;  // id, name, word, flag
  uint32_t Read(TaggedBuffer* buffer) override;

  Id64 id;
  OnlineString name;
  uint32_t word = 0;
  uint32_t flag = 0;
};

// The start-up settings record handed to the kind-1 request.
class OnlineConfig {
 public:
  OnlineConfig();
  OnlineConfig(const OnlineConfig&) = delete;
  OnlineConfig& operator=(const OnlineConfig&) = delete;
  virtual ~OnlineConfig() = default;
  // titleId 0 and the six default settings.
  virtual void Clear();

  Id32 titleId;
  uint32_t userLimit, workerProcessor, recordHostValue, threadSwitch, threadInterval, threadPriority;
};
inline constexpr uint32_t kOnlineConfigDefaults[6] = {30, 2, 0, 1, 4, 0};

// Id64.
Id64* Id64Ctor(void* memory);
void Id64Dtor(Id64* id);
Id64* Id64FromValue(void* memory, const uint64_t* value);
Id64* QwordValueCopyCtor(void* memory, const Id64* other);
void OnlineCopyQword8(Id64* id, const Id64* other);
void OnlineSetQword8(Id64* id, const uint64_t* value);
uint32_t Id64Equals(const Id64* id, const Id64* other);
uint32_t Id64EqualsValue(const Id64* id, const uint64_t* value);

// Id32.
Id32* Id32Ctor(void* memory);
void Id32Dtor(Id32* id);
Id32* Id32FromValue(void* memory, const uint32_t* value);
void CopyId32(Id32* id, const Id32* other);

// OpaqueBlock.
OpaqueBlock* OpaqueBlockCtor(void* memory);
void OpaqueBlockDtor(OpaqueBlock* block);
void OpaqueBlockClear(OpaqueBlock* block);
void OpaqueBlockCopy(OpaqueBlock* block, const OpaqueBlock* other);
void OpaqueBlockCopyFrom(OpaqueBlock* block, const uint8_t* bytes);

// NameAndId.
NameAndId* NameAndIdCtor(void* memory);
void NameAndIdDtor(NameAndId* value);
uint32_t NameAndIdSetName(NameAndId* value, const char* text);
// Name text, id and flag; 1.
uint32_t NameAndIdAssign(NameAndId* value, const NameAndId* other);
void NameAndIdSetFlag(NameAndId* value, uint32_t flag);

// IdNameEntry.
void IdNameEntrySetId(IdNameEntry* entry, const Id64* id);
uint32_t IdNameEntrySetName(IdNameEntry* entry, const char* text);
// Id, name text, word and flag.
uint32_t IdNameEntryAssign(IdNameEntry* entry, const IdNameEntry* other);
void IdNameEntrySetWord(IdNameEntry* entry, uint32_t word);
void IdNameEntrySetFlag(IdNameEntry* entry, uint32_t flag);

// OnlineConfig.
OnlineConfig* OnlineConfigCtor(void* memory);
void OnlineConfigDtor(OnlineConfig* config);
uint32_t OnlineConfigAssign(OnlineConfig* config, const OnlineConfig* other);
void Id32CopyValue(OnlineConfig* config, const Id32* id);
void SetConfigRecordHostValue(OnlineConfig* config, uint32_t value);
uint32_t ConfigRecordHostValue(const OnlineConfig* config);
void SetConfigUserLimit(OnlineConfig* config, uint32_t value);
void SetConfigWorkerProcessor(OnlineConfig* config, uint32_t value);
uint32_t ConfigUserLimit(const OnlineConfig* config);

// Member accessors (one routine serves the classes that hold their value
// first).
inline uint32_t* HeldValueAddress(Id32* id) { return &id->value; }
inline uint8_t* HeldValueAddress(OpaqueBlock* block) { return block->bytes; }
inline uint8_t* HeldValueAddress(SessionIdValue* value) { return value->bytes; }
inline uint8_t* HeldValueAddress(SessionKeyValue* value) { return value->bytes; }
inline PeerAddress* HeldValueAddress(PeerAddressValue* value) { return &value->address; }
inline Id32* HeldValueAddress(OnlineConfig* config) { return &config->titleId; }
inline Id64* IdAddress(IdNameEntry* entry) { return &entry->id; }
inline Id64* IdAddress(NameAndId* value) { return &value->id; }
