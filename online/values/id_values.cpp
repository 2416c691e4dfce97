/*
 * Small values are turned into tagged-buffer fields and back, and copied or built in place for
 * containers. Ids and the fixed-size opaque values share ReadExactBlock, which checks the length
 * before touching the target, while the 84-byte block reads straight into its own bytes. Composite
 * values call their members' Write and Read in a fixed order and stop at the first failure. The
 * free functions carry the copy and placement logic, and several constructors and assignment
 * operators forward to them.
 */
#include "online/values/id_values.h"

#include <new>

#include "base/blob.h"
#include "online/root/online_alloc.h"
#include "online/tagged_buffer.h"

namespace {

// Reads a block of exactly `size` bytes into `out`; the destination is
// written only when the length is right.
bool ReadExactBlock(TaggedBuffer* buffer, uint8_t* out, uint32_t size) {
  // The scratch space caps size at 16, the length of a session key, the largest value read this
  // way. A wrongly sized block ends here and never reaches the caller's value.
  uint8_t scratch[16] = {};
  uint32_t length = 0;
  if (!TaggedBufferReadBlob(buffer, scratch, &length, size)) return false;
  if (length != size) return false;
  OnlineMemCopy(out, scratch, size);
  return true;
}

// An id (64 or 32 bits) as a block of its bytes, most significant first.
template <class T>
uint32_t WriteIdBlock(TaggedBuffer* buffer, T value) {
  // The byte order is fixed whatever the machine's own: the 32-bit id 0x01020304 is sent as 01 02
  // 03 04.
  uint8_t bytes[sizeof(T)];
  if constexpr (sizeof(T) == 8)
    StoreBE64(bytes, value);
  else
    StoreBE32(bytes, value);
  return TaggedBufferWriteBlob(buffer, bytes, sizeof(T));
}

// An id from a block of exactly its size; left alone otherwise.
template <class T>
uint32_t ReadIdBlock(TaggedBuffer* buffer, T* value) {
  uint8_t bytes[sizeof(T)];
  // The bytes are uninitialized until this succeeds, so the load below must stay behind the check.
  if (!ReadExactBlock(buffer, bytes, sizeof(T))) return 0;
  if constexpr (sizeof(T) == 8)
    *value = LoadBE64(bytes);
  else
    *value = LoadBE32(bytes);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Id64, Id32

uint32_t Id64::Write(TaggedBuffer* buffer) const { return WriteIdBlock(buffer, value); }
uint32_t Id64::Read(TaggedBuffer* buffer) { return ReadIdBlock(buffer, &value); }
uint32_t Id32::Write(TaggedBuffer* buffer) const { return WriteIdBlock(buffer, value); }
uint32_t Id32::Read(TaggedBuffer* buffer) { return ReadIdBlock(buffer, &value); }

// Assignment copies the value alone, through the same routine containers call directly.
Id64& Id64::operator=(const Id64& other) {
  OnlineCopyQword8(this, &other);
  return *this;
}

Id32& Id32::operator=(const Id32& other) {
  CopyId32(this, &other);
  return *this;
}

// Memory must be large enough and aligned for the object. The matching Dtor function ends the
// object's life but does not free the memory, which stays with whoever supplied it.
Id64* Id64Ctor(void* memory) { return new (memory) Id64(); }
void Id64Dtor(Id64* id) { id->~Id64(); }
Id64* Id64FromValue(void* memory, const uint64_t* value) { return new (memory) Id64(*value); }
Id64* QwordValueCopyCtor(void* memory, const Id64* other) { return new (memory) Id64(*other); }
void OnlineCopyQword8(Id64* id, const Id64* other) { id->value = other->value; }
void OnlineSetQword8(Id64* id, const uint64_t* value) { id->value = *value; }
uint32_t Id64Equals(const Id64* id, const Id64* other) { return id->value == other->value ? 1 : 0; }
uint32_t Id64EqualsValue(const Id64* id, const uint64_t* value) { return id->value == *value ? 1 : 0; }

Id32* Id32Ctor(void* memory) { return new (memory) Id32(); }
void Id32Dtor(Id32* id) { id->~Id32(); }
Id32* Id32FromValue(void* memory, const uint32_t* value) { return new (memory) Id32(*value); }
void CopyId32(Id32* id, const Id32* other) { id->value = other->value; }

// ---------------------------------------------------------------------------
// Session id, session key, peer address value

template <uint32_t N>
OpaqueBytesValue<N>::OpaqueBytesValue(const OpaqueBytesValue& other) : OnlineValue() {
  OnlineMemCopy(bytes, other.bytes, N);
}

template <uint32_t N>
OpaqueBytesValue<N>& OpaqueBytesValue<N>::operator=(const OpaqueBytesValue& other) {
  OnlineMemCopy(bytes, other.bytes, N);
  return *this;
}

template <uint32_t N>
void OpaqueBytesValue<N>::Clear() {
  OnlineMemZero(bytes, N);
}

template <uint32_t N>
uint32_t OpaqueBytesValue<N>::Write(TaggedBuffer* buffer) const {
  return TaggedBufferWriteBlob(buffer, bytes, N);
}

template <uint32_t N>
uint32_t OpaqueBytesValue<N>::Read(TaggedBuffer* buffer) {
  return ReadExactBlock(buffer, bytes, N);
}

// The session id's and the session key's.
template class OpaqueBytesValue<kSessionIdBytes>;
// The template's member bodies are in this source file, so another size needs its own
// instantiation here. It must also fit the 16-byte scratch in ReadExactBlock.
template class OpaqueBytesValue<kSessionKeyBytes>;

PeerAddressValue::PeerAddressValue(const PeerAddressValue& other) : OnlineValue(), address(other.address) {}

PeerAddressValue& PeerAddressValue::operator=(const PeerAddressValue& other) {
  PeerAddressCopy(&address, &other.address);
  return *this;
}

// ---------------------------------------------------------------------------
// OpaqueBlock

OpaqueBlock::OpaqueBlock(const uint8_t* source) { OpaqueBlockCopyFrom(this, source); }

OpaqueBlock::OpaqueBlock(const OpaqueBlock& other) : OnlineValue() { OpaqueBlockCopy(this, &other); }

OpaqueBlock& OpaqueBlock::operator=(const OpaqueBlock& other) {
  OpaqueBlockCopy(this, &other);
  return *this;
}

OpaqueBlock::~OpaqueBlock() { OnlineMemZero(bytes, kOpaqueBlockBytes); }

void OpaqueBlock::Clear() { OnlineMemZero(bytes, kOpaqueBlockBytes); }

uint32_t OpaqueBlock::Write(TaggedBuffer* buffer) const {
  return TaggedBufferWriteBlob(buffer, bytes, kOpaqueBlockBytes);
}

// Unlike ids, a short block is accepted: 80 bytes replace the first 80 and leave the last 4 as
// they were. The length read is not passed on, so a caller that wants no leftovers clears the
// block first.
uint32_t OpaqueBlock::Read(TaggedBuffer* buffer) {
  uint32_t length = 0;
  return TaggedBufferReadBlob(buffer, bytes, &length, kOpaqueBlockBytes);
}

OpaqueBlock* OpaqueBlockCtor(void* memory) { return new (memory) OpaqueBlock(); }
void OpaqueBlockDtor(OpaqueBlock* block) { block->~OpaqueBlock(); }
void OpaqueBlockClear(OpaqueBlock* block) { block->Clear(); }
void OpaqueBlockCopy(OpaqueBlock* block, const OpaqueBlock* other) {
  // Copying a block onto itself is skipped, as source and target would overlap completely.
  if (block != other) OnlineMemCopy(block->bytes, other->bytes, kOpaqueBlockBytes);
}
// The source must supply all 84 bytes; no length is taken. It must not be this block's own bytes,
// since they are zeroed before the copy.
void OpaqueBlockCopyFrom(OpaqueBlock* block, const uint8_t* bytes) {
  OnlineMemZero(block->bytes, kOpaqueBlockBytes);
  OnlineMemCopy(block->bytes, bytes, kOpaqueBlockBytes);
}

// ---------------------------------------------------------------------------
// NameAndId, IdNameEntry

void NameAndId::Clear() {
  name.Clear();
  id.value = 0;
  flag = 0;
}

uint32_t NameAndId::Write(TaggedBuffer* buffer) const {
  if (!name.Write(buffer)) return 0;
  if (!id.Write(buffer)) return 0;
  return TaggedBufferWriteBool(buffer, flag);
}

// The order has to match Write. A failure part way leaves the earlier members already replaced, so
// after 0 the value should not be used as a whole.
uint32_t NameAndId::Read(TaggedBuffer* buffer) {
  if (!name.Read(buffer)) return 0;
  if (!id.Read(buffer)) return 0;
  return TaggedBufferReadBool(buffer, &flag);
}

NameAndId* NameAndIdCtor(void* memory) { return new (memory) NameAndId(); }
void NameAndIdDtor(NameAndId* value) { value->~NameAndId(); }
uint32_t NameAndIdSetName(NameAndId* value, const char* text) {
  return OnlineStringAssign(&value->name, text);
}

uint32_t NameAndIdAssign(NameAndId* value, const NameAndId* other) {
  // Self-assignment returns early, so the string is never assigned from its own text.
  if (value == other) return 1;
  OnlineStringAssign(&value->name, other->name.data);
  OnlineCopyQword8(&value->id, &other->id);
  value->flag = other->flag;
  return 1;
}

// Any nonzero flag is stored as 1, so 5 becomes 1 and flags set this way can be compared directly.
void NameAndIdSetFlag(NameAndId* value, uint32_t flag) { value->flag = flag != 0 ? 1 : 0; }

// The name is constructed first because the assignment in the body works on an existing string.
// OnlineArrayAppend relies on this constructor to fill a raw slot.
IdNameEntry::IdNameEntry(const IdNameEntry& other) : OnlineValue(), name(1) {
  IdNameEntryAssign(this, &other);
}

void IdNameEntry::Clear() {
  id.value = 0;
  name.Clear();
  word = 0;
  flag = 0;
}

uint32_t IdNameEntry::Write(TaggedBuffer* buffer) const {
  if (!id.Write(buffer)) return 0;
  if (!name.Write(buffer)) return 0;
  if (!TaggedBufferWriteUInt(buffer, word)) return 0;
  return TaggedBufferWriteBool(buffer, flag);
}

// Here the id comes before the name, the reverse of NameAndId, so the two wire forms are not
// interchangeable even apart from the extra word.
uint32_t IdNameEntry::Read(TaggedBuffer* buffer) {
  if (!id.Read(buffer)) return 0;
  if (!name.Read(buffer)) return 0;
  if (!TaggedBufferReadUInt(buffer, &word)) return 0;
  return TaggedBufferReadBool(buffer, &flag);
}

void IdNameEntrySetId(IdNameEntry* entry, const Id64* id) { OnlineCopyQword8(&entry->id, id); }
uint32_t IdNameEntrySetName(IdNameEntry* entry, const char* text) {
  return OnlineStringAssign(&entry->name, text);
}

// Also used by OnlineArrayGrow to carry entries into new storage, so a member added to the entry
// must be copied here or it is lost when the array grows.
uint32_t IdNameEntryAssign(IdNameEntry* entry, const IdNameEntry* other) {
  if (entry == other) return 1;
  OnlineCopyQword8(&entry->id, &other->id);
  OnlineStringAssign(&entry->name, other->name.data);
  entry->word = other->word;
  entry->flag = other->flag;
  return 1;
}

void IdNameEntrySetWord(IdNameEntry* entry, uint32_t word) { entry->word = word; }
void IdNameEntrySetFlag(IdNameEntry* entry, uint32_t flag) { entry->flag = flag != 0 ? 1 : 0; }

// ---------------------------------------------------------------------------
// OnlineConfig

OnlineConfig::OnlineConfig()
    : userLimit(kOnlineConfigDefaults[0]),
      workerProcessor(kOnlineConfigDefaults[1]),
      recordHostValue(kOnlineConfigDefaults[2]),
      threadSwitch(kOnlineConfigDefaults[3]),
      threadInterval(kOnlineConfigDefaults[4]),
      threadPriority(kOnlineConfigDefaults[5]) {}

// Each setting uses the same default index as in the constructor, so a cleared record equals a new
// one: userLimit goes back to 30, workerProcessor to 2 and threadInterval to 4. Keep both lists in
// step with the table.
void OnlineConfig::Clear() {
  titleId.Clear();
  userLimit = kOnlineConfigDefaults[0];
  workerProcessor = kOnlineConfigDefaults[1];
  recordHostValue = kOnlineConfigDefaults[2];
  threadSwitch = kOnlineConfigDefaults[3];
  threadInterval = kOnlineConfigDefaults[4];
  threadPriority = kOnlineConfigDefaults[5];
}

OnlineConfig* OnlineConfigCtor(void* memory) { return new (memory) OnlineConfig(); }
void OnlineConfigDtor(OnlineConfig* config) { config->~OnlineConfig(); }

// Operator= is deleted, so this is the way to copy a record. Plain word copies need no self check,
// and a new setting has to be added here too.
uint32_t OnlineConfigAssign(OnlineConfig* config, const OnlineConfig* other) {
  config->titleId.value = other->titleId.value;
  config->userLimit = other->userLimit;
  config->workerProcessor = other->workerProcessor;
  config->recordHostValue = other->recordHostValue;
  config->threadSwitch = other->threadSwitch;
  config->threadInterval = other->threadInterval;
  config->threadPriority = other->threadPriority;
  return 1;
}

// Despite its general name, this sets the title id of a settings record and leaves the six
// settings alone.
void Id32CopyValue(OnlineConfig* config, const Id32* id) { config->titleId.value = id->value; }
void SetConfigRecordHostValue(OnlineConfig* config, uint32_t value) { config->recordHostValue = value; }
uint32_t ConfigRecordHostValue(const OnlineConfig* config) { return config->recordHostValue; }
void SetConfigUserLimit(OnlineConfig* config, uint32_t value) { config->userLimit = value; }
void SetConfigWorkerProcessor(OnlineConfig* config, uint32_t value) { config->workerProcessor = value; }
uint32_t ConfigUserLimit(const OnlineConfig* config) { return config->userLimit; }
