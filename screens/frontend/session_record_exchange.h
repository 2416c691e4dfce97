// The session exchange screen's names of the session statistics submitter:
// the screen creates it with its kind word, starts it and steps it until
// it is done.
#pragma once

#include <cstdint>

#include "screens/frontend/session_stats.h"

class SessionRecordExchange final : public SessionStatsSubmitter {
 public:
  using SessionStatsSubmitter::SessionStatsSubmitter;
};
