// The foundation command table: numbered commands that scene code hands
// records to (the boot installs the effect commands); while it is null a
// command does nothing.
#pragma once

#include <cstdint>

struct FoundationCommandRecord {
  uint8_t byteA;
  uint8_t byteB;
  uint32_t words[4];
};

// Null until installed.
extern void (*gFoundationCommandTable)(uint32_t code, const FoundationCommandRecord* record);
// Passes the record with command code 7 to the table, when it exists.
void SendFoundationStopCommand(const FoundationCommandRecord* record);
