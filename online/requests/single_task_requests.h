// Requests that carry one argument record through one task and deliver
// nothing back: kind 17 (the type-6 record's flag byte to a type-24 task,
// whose block reply is dropped) and kind 16 (the type-6 record's word and
// value list to a type-23 task, the game-invitation interface).
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

inline constexpr uint32_t kKind17TaskKind = 24;
inline constexpr uint32_t kKind16TaskKind = 23;

class RequestKind17 : public TaskRequest {
 public:
  explicit RequestKind17(void* argument) : TaskRequest(argument, 17) {}  // RequestKind17Ctor
  uint32_t RequestStart() override;                                      // RequestKind17Start
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // RequestKind17MapStatus
};

class RequestKind16 : public TaskRequest {
 public:
  explicit RequestKind16(void* argument) : TaskRequest(argument, 16) {}  // RequestKind16Ctor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
};

uint32_t RequestKind17MapStatus(uint32_t status);
