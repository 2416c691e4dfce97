// OnlineString: the library's owned text value, a zero-terminated UTF-8 text
// in a buffer allocated under the string's own tag. The buffer grows on
// demand (exactly the length asked for) and never shrinks while the string
// lives; a string without a buffer counts as an empty text everywhere except
// in OnlineStringEquals.
//
// Wire form: an unsigned value L, then, only when L > 0, one text value of L
// bytes.
#pragma once

#include <cstdint>

#include "online/values/online_value.h"

class OnlineString : public OnlineValue {
 public:
  explicit OnlineString(uint32_t allocationTag = 1);  // OnlineStringCtor
  OnlineString(const OnlineString&) = delete;
  OnlineString& operator=(const OnlineString&) = delete;
  ~OnlineString() override;  // OnlineStringDtor

  void Clear() override;  // releases the buffer
  uint32_t Write(TaggedBuffer* buffer) const override;
  uint32_t Read(TaggedBuffer* buffer) override;

  uint32_t allocationTag;
  char* data = nullptr;   // the text, or null without a buffer
  uint32_t capacity = 0;  // bytes of the buffer, terminator included
};

void OnlineStringCtor(OnlineString* string, uint32_t allocationTag);
// As the constructor, then OnlineStringAssign when the text is non-null.
void OnlineStringFromText(OnlineString* string, const char* text, uint32_t allocationTag);
// Takes the other's tag and assigns its text.
void OnlineStringCopyCtor(OnlineString* string, const OnlineString* other);
void OnlineStringDtor(OnlineString* string);
// 1 done, 0 when the buffer could not be had (the string is then without
// one). A null text clears the string.
uint32_t OnlineStringAssign(OnlineString* string, const char* text);
// Takes over the other's tag, then assigns its text (a source without a
// buffer clears the target).
uint32_t OnlineStringCopy(OnlineString* string, const OnlineString* other);
// A null text equals a string without a buffer; otherwise OnlineStrCompare.
uint32_t OnlineStringEquals(const OnlineString* string, const char* text);
// The text, or "" without a buffer.
const char* OnlineStringText(const OnlineString* string);
