#include "online/values/online_string.h"

#include <string>

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"
#include "online/tagged_buffer.h"
#include "online/text_utils.h"

void OnlineValueDestroy(OnlineValue* value, uint32_t flags) { OnlineDelete(value, flags); }

namespace {

bool AllocateBuffer(OnlineString* string, uint32_t bytes) {
  SetOnlineAllocTag(string->allocationTag);
  string->data = static_cast<char*>(OnlineAllocFlags(bytes, 16));
  SetOnlineAllocTag(0);
  if (string->data == nullptr) {
    string->capacity = 0;
    return false;
  }
  string->capacity = bytes;
  return true;
}

}  // namespace

OnlineString::OnlineString(uint32_t tag) { OnlineStringCtor(this, tag); }

OnlineString::~OnlineString() { OnlineStringDtor(this); }

void OnlineString::Clear() {
  if (data != nullptr) OnlineFreeAlt(data);
  data = nullptr;
  capacity = 0;
}

uint32_t OnlineString::Write(TaggedBuffer* buffer) const {
  const uint32_t length = StringByteLength(data);
  if (!TaggedBufferWriteUInt(buffer, length)) return 0;
  if (length == 0) return 1;
  return TaggedBufferWriteText(buffer, data);
}

uint32_t OnlineString::Read(TaggedBuffer* buffer) {
  Clear();
  uint32_t length = 0;
  if (!TaggedBufferReadUInt(buffer, &length)) return 0;
  if (length == 0) return 1;
  // A length beyond the unread bytes cannot be followed by its text; it is
  // refused before a buffer is sized from it (length + 1 would wrap).
  if (length > TaggedBufferUnread(buffer)) return 0;
  if (!AllocateBuffer(this, length + 1)) return 0;
  OnlineMemZero(data, capacity);
  uint32_t got = 0;
  // The text must be the announced length of well-formed text (the string
  // is measured, not counted, wherever it is used).
  if (!TaggedBufferReadText(buffer, data, &got, length) || got != length || StringByteLength(data) != got) {
    Clear();
    return 0;
  }
  return 1;
}

void OnlineStringCtor(OnlineString* string, uint32_t allocationTag) {
  string->allocationTag = allocationTag;
  string->data = nullptr;
  string->capacity = 0;
}

void OnlineStringFromText(OnlineString* string, const char* text, uint32_t allocationTag) {
  OnlineStringCtor(string, allocationTag);
  if (text != nullptr) OnlineStringAssign(string, text);
}

void OnlineStringCopyCtor(OnlineString* string, const OnlineString* other) {
  OnlineStringCtor(string, other->allocationTag);
  OnlineStringAssign(string, other->data);
}

void OnlineStringDtor(OnlineString* string) {
  if (string->data != nullptr) OnlineFreeAlt(string->data);
  string->data = nullptr;
  string->capacity = 0;
}

uint32_t OnlineStringAssign(OnlineString* string, const char* text) {
  if (text == nullptr) {
    string->Clear();
    return 1;
  }
  if (text == string->data) return 1;  // assigning a string its own text changes nothing
  if (string->data != nullptr && text > string->data && text < string->data + string->capacity) {
    // A text inside the string's own buffer is copied out first: the buffer
    // is zeroed (or replaced) before the copy.
    const std::string copy(text);
    return OnlineStringAssign(string, copy.c_str());
  }
  const uint32_t length = StringByteLength(text);
  if (string->capacity < length + 1) {
    if (string->data != nullptr) OnlineFreeAlt(string->data);
    string->data = nullptr;
    string->capacity = 0;
    if (!AllocateBuffer(string, length + 1)) return 0;
  }
  OnlineMemZero(string->data, string->capacity);
  OnlineStrCopy(string->data, text, string->capacity);
  return 1;
}

uint32_t OnlineStringCopy(OnlineString* string, const OnlineString* other) {
  if (string == other) return 1;
  string->allocationTag = other->allocationTag;
  return OnlineStringAssign(string, other->data);
}

uint32_t OnlineStringEquals(const OnlineString* string, const char* text) {
  if (text == nullptr) return string->data == nullptr ? 1 : 0;
  return OnlineStrCompare(string->data, text) == 0 ? 1 : 0;
}

const char* OnlineStringText(const OnlineString* string) {
  return string->data != nullptr ? string->data : "";
}
