// Request payloads that are not session records: the sign-on payload
// (type 1), the type-17 payload, the word-list body, and the small word
// operations operation objects and requests share.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/request_payload.h"
#include "online/text_vector.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"

inline constexpr uint32_t kSignOnPayloadType = 1;
inline constexpr uint32_t kType17PayloadType = 17;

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

class Type17Payload : public RequestPayload {
 public:
  Type17Payload() : RequestPayload(kType17PayloadType) { userIndex = 0; }
  // Type17PayloadReset: user index 0, the words 0, the id cleared.
  void Reset() override {
    userIndex = 0;
    words[0] = words[1] = words[2] = 0;
    id.Clear();
  }

  Id32 id;
  uint32_t words[3] = {0, 0, 0};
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
