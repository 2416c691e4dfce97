// The members of a peer transport: its settings block, its outgoing buffer,
// its incoming ring and the state of the delivery layer on its socket.
#pragma once

#include <cstdint>

// The 36-byte settings a session hands a transport: three words, the
// session's key id and key (runtime data of the session, never constants).
struct TransportSettings {
  uint32_t words[3] = {1, 1, 2048};
  uint8_t keyId[8] = {};
  uint8_t key[16] = {};
};

// Packets queued for sending, one after the other.
struct TransportOutgoing {
  uint8_t* data = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
};

// Received packets; equal positions mean an empty ring.
struct TransportRing {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  uint32_t write = 0;
  uint32_t read = 0;
};

// The delivery layer's state for one transport (its registration on the
// shared socket; connect, answer and close travel as control packets).
struct TransportLayer {
  uint32_t registered = 0;
  uint32_t droppedDatagrams = 0;  // malformed or without room
};
