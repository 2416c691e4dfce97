// OnlineResult: base of the request result classes: its result type word,
// nothing more. The user-service operations hand bare instances to the
// client callbacks beside each payload.
#pragma once

#include <cstdint>

class OnlineResult {
 public:
  explicit OnlineResult(uint32_t type) : resultType(type) {}
  OnlineResult(const OnlineResult&) = default;
  OnlineResult& operator=(const OnlineResult&) = default;
  virtual ~OnlineResult() = default;

  uint32_t resultType;
};
