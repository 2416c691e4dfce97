// The session record exchange of the player records: started by the
// session exchange screen, stepped once per frame until done. Least form:
// the records the session's players exchange are not built yet, so an
// exchange has nothing to send and is done at its first step after the
// start; its words show what was asked of it.
#pragma once

#include <cstdint>

class SessionRecordExchange {
 public:
  // InitRecordExchange (object, session mode).
  explicit SessionRecordExchange(int32_t sessionMode) : sessionMode(sessionMode) {}
  virtual ~SessionRecordExchange() = default;

  int32_t sessionMode;
  int32_t started = 0;
  int32_t steps = 0;
};

void StartRecordExchange(SessionRecordExchange* exchange);
void StepRecordExchange(SessionRecordExchange* exchange);
// 1 once the started exchange was stepped.
int32_t IsRecordExchangeDone(const SessionRecordExchange* exchange);
