// Requests that carry one argument record through one task: kind 17 (the
// type-6 record's flag byte to a type-24 task, whose block reply is
// dropped), kind 16 (the type-6 record's word and value list to a type-23
// task, the game-invitation interface), kind 29 (the type-17 record's id and
// two words to a type-44 enumeration, whose entries go into the record's
// result list) and kind 15 (the type-8 record's ids and the current
// session to a type-16 enumeration, whose peer records go into the record's
// result list).
#pragma once

#include <cstdint>

#include "online/requests/request_base.h"

inline constexpr uint32_t kKind17TaskKind = 24;
inline constexpr uint32_t kKind16TaskKind = 23;
inline constexpr uint32_t kKind29TaskKind = 44;
inline constexpr uint32_t kKind15TaskKind = 16;
inline constexpr uint32_t kKind14TaskKind = 17;
inline constexpr uint32_t kKind14ReplyType = 19;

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

class RequestKind29 : public TaskRequest {
 public:
  explicit RequestKind29(void* argument) : TaskRequest(argument, 29) {}  // RequestKind29Ctor
  uint32_t RequestStart() override;                                      // RequestKind29Start
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // RequestKind29MapStatus
};

class RequestKind15 : public TaskRequest {
 public:
  explicit RequestKind15(void* argument) : TaskRequest(argument, 15) {}  // RequestKind15Ctor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
};

// Kind 14 (voice chat on or off): its own states 1 (send), 2 (wait), 3
// (over).
class RequestKind14 : public TaskRequest {
 public:
  explicit RequestKind14(void* argument) : TaskRequest(argument, 14) {}  // RequestKind14Ctor
  uint32_t RequestStart() override;
  uint32_t RequestUpdate() override;
  uint32_t FilterFinalStatus(uint32_t status) override;  // FilterStatusKind14

  int32_t step = 0;
};
void RequestKind14SendStep(RequestKind14* request);
void RequestKind14Wait(RequestKind14* request);
uint32_t FilterStatusKind14(uint32_t status);

uint32_t RequestKind17MapStatus(uint32_t status);
uint32_t RequestKind29MapStatus(uint32_t status);
