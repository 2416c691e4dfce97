/*
 * Defines the game's property records and the lists that hold arrays of them, and converts between
 * game values and stored properties. Each record class supplies a schema, and the field helpers
 * look up a field's type and id there by index, so schema order is the meaning of every index used
 * here. Constructors run the reset functions, which give all schema fields a zero value. The lists
 * either own their array or borrow one through Attach, and the external flag decides whether it is
 * freed. A search or read sizes or attaches a list, fills elements through ElementAt, then reports
 * the number with SetCount.
 */
#include "online/frontend/record_classes.h"

#include <array>
#include <cstring>
#include <new>

#include "engine/foundation/heap_new.h"
#include "engine/text/string_utils.h"
#include "online/frontend/online_frontend_data.h"
#include "online/online_user_records.h"
#include "online/root/online_alloc.h"

namespace {

namespace fd = frontend_data;

// Builds N int32 fields with consecutive ids and a {0, 0} entry that ends the table. With N = 5
// the ids run from base to base + 4, and entry 5 is the end mark.
template <size_t N>
constexpr std::array<PropertyFieldDescriptor, N + 1> RecordClassSchema(uint32_t base) {
  std::array<PropertyFieldDescriptor, N + 1> schema{};
  for (size_t i = 0; i < N; ++i) schema[i] = {fd::kInt32Type, base + uint32_t(i)};
  schema[N] = {0, 0};
  return schema;
}

// A session's schema: fields 0 and 1 are the game type and game mode
// contexts.
template <size_t N>
constexpr std::array<PropertyFieldDescriptor, N + 1> SessionClassSchema(uint32_t base) {
  std::array<PropertyFieldDescriptor, N + 1> schema = RecordClassSchema<N>(base);
  schema[0].id = fd::kGameTypeContextId;
  schema[1].id = fd::kGameModeContextId;
  return schema;
}

constexpr auto kGameDescriptorSchema =
    SessionClassSchema<fd::kDescriptorFieldCount>(fd::kDescriptorFieldIdBase);
constexpr auto kGameRowSchema = RecordClassSchema<fd::kPlayerRowFieldCount>(fd::kPlayerRowFieldIdBase);
// The search list's: its fields carry the descriptor slots they match.
constexpr std::array<PropertyFieldDescriptor, fd::kSearchListFieldCount + 1> SearchListSchema() {
  auto schema = SessionClassSchema<fd::kSearchListFieldCount>(fd::kSearchListFieldIdBase);
  // Starts at 2 so that the two context ids survive. A list field whose slot is 7 gets the id base
  // + 7, whatever its own index.
  for (size_t i = 2; i < fd::kSearchListFieldCount; ++i)
    schema[i].id = fd::kSearchListFieldIdBase + fd::kSearchListFieldSlots[i];
  return schema;
}
constexpr auto kGameListSchema = SearchListSchema();

// Stores `bits` as field i with the field's type code.
void StoreRecordClassField(PropertyRecord* record, uint32_t index, uint64_t bits) {
  // The type is taken from the schema, so callers pass raw bits and cannot store a field under a
  // differing type code.
  VariantValue value;
  value.type = PropertyFieldType(record, index);
  value.bits = bits;
  PropertyRecordSet(record, PropertyFieldWord(record, index), &value);
}

// The first 32 bits of field i's value read with `type` (0: any); 0 when the
// record holds none.
uint32_t LoadRecordClassField(PropertyRecord* record, uint32_t index, uint8_t type) {
  VariantValue value;
  if (!PropertyRecordGet(record, PropertyFieldWord(record, index), &value, type)) return 0;
  return uint32_t(value.bits);
}

void ZeroRecordClassFields(PropertyRecord* record, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) StoreRecordClassField(record, i, 0);
}

// An array of n constructed elements: from the library's allocator (tag 1)
// with the count in front, or, for n = 0, an empty array of the engine's.
inline constexpr uint32_t kRecordArrayHead = 16;

// Returns null only on failure: n = 0 still yields a non-null empty array. For n = 3 the block
// holds the count at its start and the elements from byte 16 on, which keeps the 16-byte alignment
// asked for. engineArray records which allocator was used and must stay with the pointer until it
// is freed.
template <typename Element>
Element* NewRecordClassArray(uint32_t n, uint32_t* engineArray) {
  *engineArray = 0;
  Element* elements = nullptr;
  SetOnlineAllocTag(1);
  if (n > 0) {
    // Computed in 64 bits because the allocator takes a 32-bit size; a sum that would not fit is
    // refused instead of wrapping to a small block.
    const uint64_t bytes = uint64_t(kRecordArrayHead) + uint64_t(n) * sizeof(Element);
    void* block = bytes <= 0xFFFFFFFFu ? OnlineAllocFlags(uint32_t(bytes), 16) : nullptr;
    if (block != nullptr) {
      *static_cast<uint32_t*>(block) = n;
      elements = reinterpret_cast<Element*>(static_cast<uint8_t*>(block) + kRecordArrayHead);
      for (uint32_t i = 0; i < n; ++i) new (&elements[i]) Element();
    }
  } else {
    elements = HeapNewArray<Element>(0);
    if (elements != nullptr) *engineArray = 1;
  }
  // Both branches and a failed allocation end here, so tag 1 never outlasts the call. The element
  // constructors above also ran under it.
  SetOnlineAllocTag(0);
  return elements;
}

template <typename Element>
void FreeRecordClassArray(GameListStorage<Element>* items) {
  Element* elements = items->storage;
  if (elements == nullptr) return;
  // The array must go back to the allocator it came from; an engine array has no count head to
  // step back to.
  if (items->engineArray != 0) {
    HeapDeleteArray(elements);
  } else {
    uint8_t* block = reinterpret_cast<uint8_t*>(elements) - kRecordArrayHead;
    // The count comes from the block, not from the list's capacity, which SetCapacity may have
    // lowered since. All constructed elements are thus destroyed.
    const uint32_t n = *reinterpret_cast<uint32_t*>(block);
    for (uint32_t i = 0; i < n; ++i) elements[i].~Element();
    OnlineFreeAlt(block);
  }
  // A null pointer makes a second call return at once.
  items->storage = nullptr;
  items->engineArray = 0;
}

// Field 0's stored value for a game value.
int32_t StoredModeValue(int32_t value) {
  // Pairs of game values share one stored value, so the original cannot be recovered from it: 0
  // and 1 store 0, 2 and 3 store 1, and 7 stays 7.
  if (value == 0 || value == 1) return 0;
  if (value == 2 || value == 3) return 1;
  return value;
}

}  // namespace

// --- GameSessionDescriptor -------------------------------------------------

GameSessionDescriptor::GameSessionDescriptor() { ResetGameSessionDescriptor(this); }

const PropertyFieldDescriptor* GameSessionDescriptor::Schema() const { return kGameDescriptorSchema.data(); }

GameSessionDescriptor* ConstructGameSessionDescriptor(void* memory) {
  // The caller provides memory large and aligned enough for the class and keeps ownership of it;
  // the object ends by an explicit destructor call.
  return new (memory) GameSessionDescriptor();
}

// Serves the constructor too. It touches just the schema fields and the reply fields.
void ResetGameSessionDescriptor(GameSessionDescriptor* descriptor) {
  ZeroRecordClassFields(descriptor, fd::kDescriptorFieldCount);
  descriptor->ReplyState = 0;
  descriptor->ReplyHasData = 0;
  descriptor->ReplyValue = fd::kFreshReplyValue;
  descriptor->ReplyRateA = fd::kDefaultReplyRate;
  descriptor->ReplyRateB = fd::kDefaultReplyRate;
}

GameSessionDescriptor* GameSessionDescriptorCopy(void* memory, const GameSessionDescriptor* source) {
  auto* copy = new (memory) GameSessionDescriptor();
  // The assignment needs a constructed target, hence the constructor first. It takes the base
  // type, so the reply fields are copied by hand below; a new reply field needs a line here and in
  // the reset.
  SessionDescriptorAssign(copy, source);
  copy->ReplyState = source->ReplyState;
  copy->ReplyHasData = source->ReplyHasData;
  copy->ReplyValue = source->ReplyValue;
  copy->ReplyRateA = source->ReplyRateA;
  copy->ReplyRateB = source->ReplyRateB;
  return copy;
}

// --- GamePropertyRecordA ---------------------------------------------------

GamePropertyRecordA::GamePropertyRecordA() { ResetGamePropertyRecordA(this); }

const PropertyFieldDescriptor* GamePropertyRecordA::Schema() const { return kGameRowSchema.data(); }

void GamePropertyRecordA::Reset() { ResetGamePropertyRecordA(this); }

void ResetGamePropertyRecordA(GamePropertyRecordA* record) {
  // The qualified name matters: a plain Reset() would dispatch to the override, which calls this
  // function again without end. It runs first so that the defaults below are what remains.
  record->NamedPropertyRecord::Reset();
  record->keyType = fd::kInt64Type;
  record->keyId = fd::kRecordKeyPropertyId;
  SetRecordUserId(record, 0);
  NamedPropertyRecordSetName(record, fd::kFreshRowName);
  record->signedValue = 0;
  record->unsignedValue = 0;
  ZeroRecordClassFields(record, fd::kPlayerRowFieldCount);
}

// --- GamePropertyList ------------------------------------------------------

GamePropertyList::GamePropertyList() { ResetGamePropertyList(this); }

const PropertyFieldDescriptor* GamePropertyList::Schema() const { return kGameListSchema.data(); }

void ResetGamePropertyList(GamePropertyList* list) {
  ZeroRecordClassFields(list, fd::kSearchListFieldCount);
  list->firstWord = 0;
}

void ClearGamePropertyList(GamePropertyList* list) {
  // Clearing comes first, so the zero fields written by the reset are still there afterwards.
  PropertyListClear(list);
  ResetGamePropertyList(list);
}

// --- SessionDescriptorList -------------------------------------------------

SessionDescriptorList::~SessionDescriptorList() {
  // Borrowed elements are left exactly as they are here, whereas Clear resets them before letting
  // go.
  if (items.external == 0) FreeRecordClassArray(&items);
  items.storage = nullptr;
  items.external = 0;
  word = 0;
}

void SessionDescriptorList::ReleaseElements() {
  // Walks the whole capacity, not the used count, so elements filled before SetCount was called
  // are reset as well. Storage must be present unless the capacity is 0.
  for (uint32_t i = 0; i < Capacity(); ++i) items.storage[i].Reset();
  items.usedCount = 0;
}

void SessionDescriptorList::Clear() {
  OnlineArrayBClear(this);
  if (items.storage != nullptr) ReleaseElements();
  if (items.external == 0) FreeRecordClassArray(&items);
  items.storage = nullptr;
  items.external = 0;
  word = 0;
}

uint32_t SessionDescriptorList::Resize(uint32_t n) {
  if (items.external != 0) {
    // Borrowed storage only ever shrinks.
    if (Capacity() < n) return 0;
    // Shrinking lowers the declared count for good: 8 borrowed elements resized to 5 cannot be
    // resized to 8 again.
    SetCapacity(n);
    return 1;
  }
  // Owned elements are not carried over, so pointers from ElementAt end here. If the new
  // allocation fails, the list is left with no storage and capacity 0.
  FreeRecordClassArray(&items);
  word = 0;
  items.storage = NewRecordClassArray<GameSessionDescriptor>(n, &items.engineArray);
  if (items.storage == nullptr) return 0;
  SetCapacity(n);
  return 1;
}

GameSessionDescriptor* SessionDescriptorList::ElementAt(uint32_t index) {
  // Bounded by capacity rather than by the used count, so a filler can reach an element before
  // SetCount has reported it.
  return index < Capacity() && items.storage != nullptr ? &items.storage[index] : nullptr;
}

const SessionDescriptor* SessionDescriptorList::SessionAt(uint32_t index) const {
  return index < Capacity() && items.storage != nullptr ? &items.storage[index] : nullptr;
}

void SessionDescriptorList::SetCount(uint32_t n) {
  (void)Capacity();
  items.usedCount = n;
}

uint32_t SessionDescriptorList::Attach(GameSessionDescriptor* storage, uint32_t n) {
  // Refused before Clear, so a bad call leaves the current contents alone. The n elements must be
  // constructed and outlive their use by the list, because Clear calls Reset on them.
  if (storage == nullptr || n == 0) return 0;
  Clear();
  items.storage = storage;
  items.external = 1;
  SetCapacity(n);
  return 1;
}

// --- GameRecordList --------------------------------------------------------

GameRecordList::~GameRecordList() {
  if (items.external == 0) FreeRecordClassArray(&items);
  items.storage = nullptr;
  items.external = 0;
  capacity = 0;
}

void GameRecordList::ReleaseElements() {
  for (uint32_t i = 0; i < capacity; ++i) items.storage[i].Reset();
  items.usedCount = 0;
}

void GameRecordList::Clear() {
  // The elements are reset while capacity still says how many there are; zeroing it earlier would
  // skip them all.
  if (items.storage != nullptr) ReleaseElements();
  if (items.external == 0) FreeRecordClassArray(&items);
  items.storage = nullptr;
  items.external = 0;
  capacity = 0;
  OnlineArrayCClear(this);
}

uint32_t GameRecordList::Resize(uint32_t n) {
  // Unlike SessionDescriptorList, this list answers a resize of borrowed storage by letting it go,
  // without resetting it, and allocating its own array of n.
  if (items.external == 0) FreeRecordClassArray(&items);
  // Borrowed storage is dropped, never freed.
  items.storage = nullptr;
  items.external = 0;
  capacity = 0;
  items.storage = NewRecordClassArray<GamePropertyRecordA>(n, &items.engineArray);
  if (items.storage == nullptr) return 0;
  capacity = n;
  return 1;
}

GamePropertyRecordA* GameRecordList::ElementAt(uint32_t index) {
  return index < capacity && items.storage != nullptr ? &items.storage[index] : nullptr;
}

void GameRecordList::SetCount(uint32_t n) {
  (void)Capacity();
  // The library's StoreCount also arrives here. The number is kept as given and does not widen
  // what ElementAt allows.
  items.usedCount = n;
}

uint32_t GameRecordList::Attach(GamePropertyRecordA* storage, uint32_t n) {
  if (storage == nullptr || n == 0) return 0;
  // Must come before the new pointer is set, since Clear frees an owned array and nulls storage.
  Clear();
  items.storage = storage;
  items.external = 1;
  capacity = n;
  return 1;
}

// --- Field accessors -------------------------------------------------------

void SetMappedDescriptorField(GameSessionDescriptor* descriptor, uint32_t index, int32_t value) {
  const int32_t stored = index == 0 ? StoredModeValue(value) : value;
  // The cast zero-extends: -1 is stored as 0x00000000FFFFFFFF, and reading the low 32 bits back as
  // signed gives -1 again.
  StoreRecordClassField(descriptor, index, uint32_t(stored));
}

int32_t GetMappedDescriptorField(GameSessionDescriptor* descriptor, uint32_t index) {
  const int32_t stored = int32_t(LoadRecordClassField(descriptor, index, 0));
  if (index != 0) return stored;
  if (stored == 0) return 1;
  // Stored 1 stands for both 2 and 3, and OnlineGetFieldB picks between them. A descriptor set to
  // 3 therefore reads back as 2 when that count is not 0.
  if (stored == 1) return OnlineGetFieldB(descriptor) != 0 ? 2 : 3;
  return stored;
}

const char* GetDescriptorHostName(GameSessionDescriptor* descriptor) {
  VariantValue value;
  // The text is returned without a copy, so the pointer is good only as long as the text the
  // property refers to.
  if (PropertyRecordGet(descriptor, fd::kHostNamePropertyId, &value, fd::kTextType) &&
      value.pointer != nullptr)
    return static_cast<const char*>(value.pointer);
  return "";
}

void SetDescriptorU64Property(PropertyRecord* record, uint64_t value) {
  VariantValue v;
  v.type = fd::kInt64Type;
  v.bits = value;
  PropertyRecordSet(record, fd::kSetupValuePropertyId, &v);
}

uint64_t GetDescriptorU64Property(PropertyRecord* record) {
  VariantValue value;
  // An absent property and a stored 0 give the same answer.
  if (!PropertyRecordGet(record, fd::kSetupValuePropertyId, &value, fd::kInt64Type)) return 0;
  return value.bits;
}

void SetRecordField(PropertyRecord* record, uint32_t index, uint32_t value) {
  StoreRecordClassField(record, index, value);
}

uint32_t GetRecordField(PropertyRecord* record, uint32_t index) {
  // Asks for the schema's type, while GetMappedDescriptorField passes 0 and takes any type.
  return LoadRecordClassField(record, index, PropertyFieldType(record, index));
}

void SetRecordUserId(NamedPropertyRecord* record, uint64_t id) {
  // A temporary id object built from the value is handed over, then ends.
  alignas(Id64) unsigned char storage[sizeof(Id64)];
  Id64* temporary = Id64FromValue(storage, &id);
  NamedPropertyRecordSetId(record, temporary);
  // The object lives in the local byte array, so only its destructor is run and nothing is freed.
  Id64Dtor(temporary);
}

void SetMappedListField(GamePropertyList* list, uint32_t index, int32_t value) {
  if (index == 0) {
    // Uses the descriptor's mapping so that both sides compare alike: a list set to 2 holds 1, as
    // does a descriptor set to 3.
    StoreRecordClassField(list, 0, uint32_t(StoredModeValue(value)));
  } else if (index == 1) {
    StoreRecordClassField(list, 1, 0);
    list->firstWord = 0;
  } else {
    StoreRecordClassField(list, index, uint32_t(value));
  }
}

void PropertyRecordFromOnlineRecord(GamePropertyRecordA* record, const OnlineRecord* row) {
  char name[sizeof(row->name) + 1] = {};
  // The row's name may fill its array with no terminator; the one extra zero byte in the local
  // copy ends it.
  std::memcpy(name, row->name, sizeof(row->name));
  NamedPropertyRecordSetName(record, name);
  SetRecordUserId(record, row->id);
  record->unsignedValue = row->valueA;
  // The score only changes signedness, and the cast in OnlineRecordFromPropertyRecord undoes it,
  // so all 64 bits survive the round trip.
  record->signedValue = int64_t(row->score);
  for (uint32_t i = 0; i < fd::kPlayerRowFieldCount; ++i) SetRecordField(record, i, uint32_t(row->stats[i]));
}

void OnlineRecordFromPropertyRecord(GamePropertyRecordA* record, OnlineRecord* row) {
  const char* name = OnlineStringText(&record->name);
  // The copy is bounded by the row's own array, and a record without name text gives an empty
  // name.
  CopyStringSafe(row->name, int32_t(sizeof(row->name)), name != nullptr ? name : "");
  row->id = record->id.value;
  row->valueA = record->unsignedValue;
  row->score = uint64_t(record->signedValue);
  // A field the record does not hold becomes 0; negative stats come back intact through the
  // unsigned step.
  for (uint32_t i = 0; i < fd::kPlayerRowFieldCount; ++i) row->stats[i] = int32_t(GetRecordField(record, i));
}
