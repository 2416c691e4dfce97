// RequestPayload: the base of every request description an operation hands
// to the request factory: a payload type code and the index of the user it
// is for (255: no user); each payload type adds its own fields.
#pragma once

#include <cstdint>

class RequestPayload {
 public:
  explicit RequestPayload(uint32_t type = 0) : typeCode(type) {}
  RequestPayload(const RequestPayload&) = delete;
  RequestPayload& operator=(const RequestPayload&) = delete;
  virtual ~RequestPayload() = default;
  // RequestPayloadReset: the user index (and, in the payloads whose first own
  // field is a word, that word) 0.
  virtual void Reset() { userIndex = 0; }

  uint32_t typeCode;
  uint8_t userIndex = 0xFF;
};

// The user index setter of the operation bodies (PayloadSetUserIndex).
inline void PayloadSetUserIndex(RequestPayload* payload, uint8_t index) { payload->userIndex = index; }
