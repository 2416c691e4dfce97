/*
 * Runs an exchange whose steps count only after the start, so it is done at the first step that
 * follows.
 */
#include "ui/records/session_record_exchange.h"

void StartRecordExchange(SessionRecordExchange* exchange) {
  if (exchange != nullptr) exchange->started = 1;
}

void StepRecordExchange(SessionRecordExchange* exchange) {
  if (exchange != nullptr && exchange->started != 0) ++exchange->steps;
}

int32_t IsRecordExchangeDone(const SessionRecordExchange* exchange) {
  return exchange != nullptr && exchange->started != 0 && exchange->steps > 0 ? 1 : 0;
}
