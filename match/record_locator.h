// The game's locator of records by 32-bit record id (texts for messages and
// screens among them). The pack-backed locator is created at boot; this is
// the part the record store's formatters use: its text lookup.
#pragma once

#include <cstdint>

class RecordLocator {
 public:
  virtual ~RecordLocator();
  // The text of the record id, or the locator's fallback text; never null.
  virtual const char* TextById(uint32_t id) = 0;
};

// The only locator; null while none exists.
extern RecordLocator* gRecordLocator;
