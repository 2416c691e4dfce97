// The game's locator of records by 32-bit record id (texts for messages and
// screens among them; `ObjectLocator`, `IdLocator`). The pack-backed locator
// is created at boot; this is the part the record store's formatters, the
// game state use: its text lookup and its query
// whether it serves an id.
#pragma once

#include <cstdint>

class RecordLocator {
 public:
  virtual ~RecordLocator();
  // The text of the record id, or the locator's fallback text; never null.
  virtual const char* TextById(uint32_t id) = 0;
  // Non-zero when the locator can serve the id. A locator that answers
  // texts serves every id it is asked about unless it says otherwise.
  virtual uint32_t ServesId(uint32_t id);
};

// The only locator; null while none exists.
extern RecordLocator* gRecordLocator;
