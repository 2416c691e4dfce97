// The game's own record classes that the online library reads and fills:
// the session descriptor the search lists, the player-row record, the search
// property list, and the two list classes that hold arrays of them. Also the
// field accessors that turn the game's values into property values and back.
//
// Field i of a record is entry i of its class's schema (online_frontend_data.h).
#pragma once

#include <cstdint>

#include "online/element_lists.h"
#include "online/service/operation_bodies.h"
#include "online/session_info.h"
#include "online/user_service.h"
#include "online/values/property_list.h"
#include "online/values/typed_value_record.h"

struct OnlineRecord;

// The library's search fills its results into session descriptions
// (SessionInfo), so the game's descriptor derives from that form of the
// library's descriptor.
class GameSessionDescriptor : public SessionInfo {
 public:
  GameSessionDescriptor();  // ConstructGameSessionDescriptor
  ~GameSessionDescriptor() override = default;
  const PropertyFieldDescriptor* Schema() const override;  // GameSessionDescriptorSchema

  uint32_t ReplyState = 0;
  uint32_t ReplyHasData = 0;
  float ReplyValue = 0.0f;
  float ReplyRateA = 0.0f;
  float ReplyRateB = 0.0f;
};
GameSessionDescriptor* ConstructGameSessionDescriptor(void* memory);
// Every schema field a zero value of its type; the reply fields at their
// fresh values.
void ResetGameSessionDescriptor(GameSessionDescriptor* descriptor);
// Copy construction: the base's copy, then the reply fields.
GameSessionDescriptor* GameSessionDescriptorCopy(void* memory, const GameSessionDescriptor* source);

// The player-row record (a named property record with five fields). The
// library's record-write request takes it as its payload element.
class GamePropertyRecordA : public PayloadElement {
 public:
  GamePropertyRecordA();                                   // ConstructGamePropertyRecordA
  const PropertyFieldDescriptor* Schema() const override;  // GamePropertyRecordSchema
  // The library's per-element release keeps the record's defaults.
  void Reset() override;

  // The key descriptor: {type code, property id}.
  uint8_t keyType = 0;
  uint32_t keyId = 0;
};
// The library's reset, then the key descriptor, user id 0, the default
// name, both 64-bit words 0 and the five fields at zero values.
void ResetGamePropertyRecordA(GamePropertyRecordA* record);

// A distinct class of the same shape: the user record table's two single
// records.
class GamePropertyRecordC : public GamePropertyRecordA {};

// The search's six values.
class GamePropertyList : public PropertyList {
 public:
  GamePropertyList();                                      // ConstructGamePropertyList
  const PropertyFieldDescriptor* Schema() const override;  // GamePropertyListSchema
};
// The six fields at zero values; the list word 0.
void ResetGamePropertyList(GamePropertyList* list);
void ClearGamePropertyList(GamePropertyList* list);
inline uint32_t GetGamePropertyListWord(const GamePropertyList* list) { return list->firstWord; }

// Storage of a list: an array of constructed elements that knows its own
// count. Owned (external 0) storage is freed by the list; borrowed storage
// (external 1, Attach) never is. The list's capacity is the number of
// constructed elements (owned) or the count the caller declared (borrowed);
// the used count is set only by SetCount and reset by ReleaseElements.
template <typename Element>
struct GameListStorage {
  Element* storage = nullptr;
  uint32_t external = 0;
  uint32_t usedCount = 0;
  // An empty owned array comes from the engine's array allocator, not from
  // the library's.
  uint32_t engineArray = 0;
};

class SessionDescriptorList : public OnlineArrayB, public RequestCountObject, public SessionCollection {
 public:
  SessionDescriptorList() = default;
  ~SessionDescriptorList() override;

  void Clear();
  void ReleaseElements();
  uint32_t Resize(uint32_t n);
  uint32_t Capacity() const { return word; }
  uint32_t Count() const { return items.usedCount; }
  GameSessionDescriptor* ElementAt(uint32_t index) override;
  void SetCount(uint32_t n) override;
  uint32_t Attach(GameSessionDescriptor* storage, uint32_t n);
  uint32_t SetCapacity(uint32_t n) {
    word = n;
    return 1;
  }

  // What the library's search asks of its result list.
  uint32_t TakeCount(uint32_t count) override { return Resize(count); }
  // The member count the search asks for is the capacity it sized.
  uint32_t CountValue() override { return Capacity(); }
  // What the library's session report reads.
  uint32_t SessionCount() const override { return Count(); }
  const SessionDescriptor* SessionAt(uint32_t index) const override;

  GameListStorage<GameSessionDescriptor> items;
};

class GameRecordList : public OnlineArrayC, public TypedValueTarget {
 public:
  GameRecordList() = default;
  ~GameRecordList() override;

  void Clear();
  void ReleaseElements();
  uint32_t Resize(uint32_t n);
  uint32_t Capacity() override { return capacity; }
  uint32_t Count() const { return items.usedCount; }
  GamePropertyRecordA* ElementAt(uint32_t index);
  void SetCount(uint32_t n);
  uint32_t Attach(GamePropertyRecordA* storage, uint32_t n);
  uint32_t SetCapacity(uint32_t n) {
    capacity = n;
    return 1;
  }
  uint32_t GetExtraWord() const { return ExtraWord; }
  void SetExtraWord(uint32_t value) { ExtraWord = value; }

  // What the library's id-list read asks of its target.
  uint32_t Accepts(uint32_t number) override { return number != 0 ? 1 : 0; }
  void StoreWord(uint32_t value) override { SetExtraWord(value); }
  void StoreCount(uint32_t count) override { SetCount(count); }
  // The read's rows go into the list's own elements.
  NamedPropertyRecord* ItemAt(uint32_t index) override { return ElementAt(index); }

  uint32_t capacity = 0;
  GameListStorage<GamePropertyRecordA> items;
  uint32_t ExtraWord = 0;
};

// --- Field accessors -------------------------------------------------------

// Field 0 of a descriptor: game values 0-1 are stored as 0, 2-3 as 1; read
// back, 0 gives 1 and 1 gives 2 (3 when the first count word is 0). Other
// fields and values pass unchanged.
void SetMappedDescriptorField(GameSessionDescriptor* descriptor, uint32_t index, int32_t value);
int32_t GetMappedDescriptorField(GameSessionDescriptor* descriptor, uint32_t index);
// The descriptor's host name text; an empty text when it holds none.
const char* GetDescriptorHostName(GameSessionDescriptor* descriptor);
void SetDescriptorU64Property(PropertyRecord* record, uint64_t value);
uint64_t GetDescriptorU64Property(PropertyRecord* record);
// Field i with its schema type, no mapping.
void SetRecordField(PropertyRecord* record, uint32_t index, uint32_t value);
uint32_t GetRecordField(PropertyRecord* record, uint32_t index);
void SetRecordUserId(NamedPropertyRecord* record, uint64_t id);
// Field 1 of the list is stored as 0 whatever the value, and clears the list
// word; field 0 is mapped as the descriptor's.
void SetMappedListField(GamePropertyList* list, uint32_t index, int32_t value);
void PropertyRecordFromOnlineRecord(GamePropertyRecordA* record, const OnlineRecord* row);
void OnlineRecordFromPropertyRecord(GamePropertyRecordA* record, OnlineRecord* row);
