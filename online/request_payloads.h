// Request payloads that are not session records: the sign-on payload
// (type 1), the type-17 payload, the word-list body, and the small word
// operations operation objects and requests share.
#pragma once

#include <cstdint>

#include "online/element_lists.h"
#include "online/online_array.h"
#include "online/request_payload.h"
#include "online/services/stored_property_record.h"
#include "online/text_vector.h"
#include "online/values/id_lists.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"
#include "online/values/typed_value_record.h"

inline constexpr uint32_t kSignOnPayloadType = 1;
inline constexpr uint32_t kElementListPayloadType = 11;
inline constexpr uint32_t kSystemServicePayloadType = 12;
inline constexpr uint32_t kTextListPayloadType = 14;
inline constexpr uint32_t kWordListPayloadType = 15;
inline constexpr uint32_t kHolderTextPayloadType = 16;
inline constexpr uint32_t kIdWordsPayloadType = 17;

class SignOnPayload : public RequestPayload {
 public:
  // User index 0 and every member cleared.
  SignOnPayload() : RequestPayload(kSignOnPayloadType) { userIndex = 0; }

  OnlineConfig configuration;
  Id64 userId;
  OnlineString name{1};
  PeerAddressValue address;
};

inline uint32_t SignOnPayloadSetConfig(SignOnPayload* p, const OnlineConfig* config) {
  return OnlineConfigAssign(&p->configuration, config);
}
inline void SignOnPayloadSetUserId(SignOnPayload* p, const Id64* id) { p->userId.value = id->value; }
inline uint32_t SignOnPayloadSetName(SignOnPayload* p, const OnlineString* text) {
  return OnlineStringCopy(&p->name, text);
}

class IdWordsPayload : public RequestPayload {
 public:
  IdWordsPayload() : RequestPayload(kIdWordsPayloadType) { userIndex = 0; }
  // IdWordsPayloadReset: user index 0, the words 0, the id cleared.
  void Reset() override {
    userIndex = 0;
    words[0] = words[1] = words[2] = 0;
    id.Clear();
  }

  Id32 id;
  uint32_t words[3] = {0, 0, 0};
  // The caller's list the kind-29 request appends the found entries to
  // (null: the caller keeps none).
  OnlineArray* results = nullptr;
};

// The type-14 payload's body: a list of texts and a text (empty at first).
class TextListBody {
 public:
  TextListBody() = default;
  TextListBody(const TextListBody&) = delete;
  TextListBody& operator=(const TextListBody&) = delete;
  virtual ~TextListBody() { TextVectorFree(&texts); }
  // TextListBodyReset: the texts and their storage gone, the text cleared.
  virtual void Reset() {
    TextVectorFree(&texts);
    text.Clear();
  }

  TextVector texts;
  OnlineString text{1};
};

// The type-15 payload's body: a list of 32-bit values.
class WordListBody {
 public:
  WordListBody() { values.allocationTag = 1; }
  WordListBody(const WordListBody&) = delete;
  WordListBody& operator=(const WordListBody&) = delete;
  virtual ~WordListBody() { PtrVectorRelease(&values); }

  WordArray values;
};

inline uint32_t WordListBodyAdd(WordListBody* body, uint32_t value) {
  return PtrVectorPushBack(&body->values, &value);
}

// An optional word: the value, then the has-value word.
struct OptionalWord {
  uint32_t value = 0;
  uint32_t hasValue = 0;
};

inline uint32_t OptionalWordSet(OptionalWord* optional, uint32_t value) {
  optional->value = value;
  optional->hasValue = 1;
  return 1;
}
inline void OptionalWordClear(OptionalWord* optional) {
  optional->value = 0;
  optional->hasValue = 0;
}
inline uint32_t LoadWord(const uint32_t* address) { return *address; }
// A plain read-modify-write (callers keep it on one thread); wraps below 0.
inline uint32_t DecrementWord(uint32_t* address) { return --*address; }

// The element-list payload: an owner word, a short list of 16-byte
// elements, the payload elements, the typed value (an id list, copied) and
// its target.
class ElementListPayload : public RequestPayload {
 public:
  ElementListPayload() : RequestPayload(kElementListPayloadType) {
    shortList.allocationTag = 1;
    elements.allocationTag = 1;
  }
  // ElementListPayloadDtor: the typed value, then the elements, then the short list.
  ~ElementListPayload() override {
    PayloadElementVectorFree(&elements);
    RefVectorRelease(&shortList);
  }
  // RequestPayloadReset: the user index and the owner word 0.
  void Reset() override {
    userIndex = 0;
    ownerWord = 0;
  }

  uint32_t ownerWord = 0;
  Id64Array shortList;
  PayloadElementVector elements;
  IdList value;
  TypedValueTarget* target = nullptr;
};

// Appends a copy of the element, taken first into a stored record field by
// field through the element's schema (so an untyped field is left behind, and
// a copy that cannot add a field goes in empty); 1, or 0 when no storage
// could be had.
inline uint32_t ElementListPayloadAddElement(ElementListPayload* p, const PayloadElement* element) {
  alignas(PayloadElement) unsigned char memory[sizeof(PayloadElement)];
  PayloadElement* copy = StoredPropertyRecordFromNamed(memory, element);
  const uint32_t added = PayloadElementVectorPushBack(&p->elements, copy);
  copy->~PayloadElement();
  return added;
}
// Element i (callers stay below the count).
inline PayloadElement* ElementListPayloadElement(ElementListPayload* p, uint32_t i) {
  return &p->elements.data[i];
}
inline void ElementListPayloadSetElementWord(ElementListPayload* p, uint32_t i, uint32_t value) {
  SetPropertyRecordLocalWord(ElementListPayloadElement(p, i), value);
}
inline void ElementListPayloadFreeShortList(ElementListPayload* p) { RefVectorRelease(&p->shortList); }

// The type-16 payload's body: a holder of 1 and a text.
class HolderTextBody {
 public:
  HolderTextBody() = default;
  HolderTextBody(const HolderTextBody&) = delete;
  HolderTextBody& operator=(const HolderTextBody&) = delete;
  virtual ~HolderTextBody() = default;  // the text, then the holder
  // HolderTextBodyReset: both cleared.
  virtual void Reset() {
    holder.Clear();
    text.Clear();
  }

  SmallHolder holder{1};
  OnlineString text{1};
};

// The host selection's payloads: type 14 (a text list and a counter), type
// 15 (the caller's result word and a word list), type 16 (a holder body).
class TextListPayload : public RequestPayload {
 public:
  TextListPayload() : RequestPayload(kTextListPayloadType) {}
  // TextListPayloadReset: the user index and the counter 0, the body reset.
  void Reset() override {
    userIndex = 0;
    counter = 0;
    body.Reset();
  }

  TextListBody body;
  uint32_t counter = 0;
  // The caller's output the kind-49 request appends the task's words to
  // (null: the caller keeps none).
  WordArray* output = nullptr;
};

class WordListPayload : public RequestPayload {
 public:
  WordListPayload() : RequestPayload(kWordListPayloadType) {}
  // RequestPayloadReset: the user index and the result-word pointer 0.
  void Reset() override {
    userIndex = 0;
    resultWord = nullptr;
  }

  uint32_t* resultWord = nullptr;
  WordListBody body;
};

class HolderTextPayload : public RequestPayload {
 public:
  HolderTextPayload() : RequestPayload(kHolderTextPayloadType) {}

  HolderTextBody body;
  // The caller's output the kind-51 request appends the task's entries to
  // (null: the caller keeps none).
  OnlineArrayHead<class EnumEntryRecord>* output = nullptr;
};

// The system service requests' record (kinds 34 to 39): a flag byte (the
// user index), a service descriptor, three pairs of words (kinds 34 to 36;
// kind 39, whose pair is also written into every output entry; kind 38), the
// caller's result word (kind 38, may be null) and the caller's output table
// (kind 39, may be null). No operation body of the game builds one.
struct ServiceDescriptor {
  uint32_t firstWord = 0;
  uint32_t secondWord = 0;
  Id64 userId;
  OnlineString text{1};
};

struct ServiceOutputEntry {
  uint32_t wordA = 0;
  uint32_t wordB = 0;
  Id64 id;
  OnlineString name{1};
};

// Entries up to the table's capacity; a count and a total word.
class ServiceOutputTable {
 public:
  virtual ~ServiceOutputTable() = default;
  // OutputTableEntryAt: null when the index is not below the capacity.
  virtual ServiceOutputEntry* EntryAt(uint32_t /*index*/) { return nullptr; }
  uint32_t count = 0;
  uint32_t total = 0;
};

class SystemServicePayload : public RequestPayload {
 public:
  SystemServicePayload() : RequestPayload(kSystemServicePayloadType) { userIndex = 0; }

  ServiceDescriptor descriptor;
  uint32_t firstPair[2] = {0, 0};
  uint32_t secondPair[2] = {0, 0};
  uint32_t thirdPair[2] = {0, 0};
  uint32_t* resultWord = nullptr;
  ServiceOutputTable* outputTable = nullptr;
};

// A progress query of kinds 34 to 36: type code 12, the answer word first.
class ProgressQueryRecord : public RequestPayload {
 public:
  ProgressQueryRecord() : RequestPayload(kSystemServicePayloadType) {}
  uint32_t* answer = nullptr;
};
