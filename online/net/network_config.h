// The network layer's two configuration records: how to start the network
// stack and its worker thread, and the session entry list the game supplies.
#pragma once

#include <cstdint>

#include "online/online_array.h"

class NetworkStartConfig {
 public:
  NetworkStartConfig();  // NetworkStartConfigCtor
  virtual ~NetworkStartConfig() = default;
  NetworkStartConfig(const NetworkStartConfig& other);  // NetworkStartConfigCopyCtor
  NetworkStartConfig& operator=(const NetworkStartConfig&) = delete;

  uint32_t sizeWordA = 2048;
  uint32_t sizeWordB = 8000;
  uint32_t wordC = 0;
  uint8_t platformStartup[13] = {13};  // the platform's start-up record; never copied
  uint32_t wordD = 0;
  uint32_t threadSwitch = 1;  // non-zero: the network runs on its own worker thread
  uint32_t threadInterval = 0;
  int32_t threadPriority = 0;
};

void NetworkStartConfigDefaults(NetworkStartConfig* config);
// Copies the six settings words (not the start-up record, not word D).
void NetworkStartConfigAssign(NetworkStartConfig* target, const NetworkStartConfig* source);

// The thread switch as the network start reads it.
inline uint32_t GetThreadSwitch(const NetworkStartConfig* config) { return config->threadSwitch; }

struct EntryPair {
  uint32_t words[2] = {0, 0};
};
using EntryPairVector = OnlineArrayHead<EntryPair>;

class NetworkEntryListConfig {
 public:
  NetworkEntryListConfig();           // NetworkEntryListConfigCtor
  virtual ~NetworkEntryListConfig();  // NetworkEntryListConfigDtor
  NetworkEntryListConfig(const NetworkEntryListConfig&) = delete;
  NetworkEntryListConfig& operator=(const NetworkEntryListConfig&) = delete;

  // Participant count, observer count, local peer id, start word, then
  // four words the game keeps.
  uint32_t settings[8] = {};
  uint32_t limitWord = 32000;
  EntryPairVector entries{5, nullptr, 0, 0, 16};  // {player key, peer id}
  // The session's connections (participants + observers - 1 of them) and
  // the raw-data callback: host pointers beside the words, copied with them.
  class PeerConnection* const* connections = nullptr;
  void (*rawDataCallback)(uint8_t sender, const uint8_t* bytes, uint32_t length) = nullptr;
};
inline constexpr uint32_t kEntryParticipants = 0;
inline constexpr uint32_t kEntryObservers = 1;
inline constexpr uint32_t kEntryLocalId = 2;
inline constexpr uint32_t kEntryStartWord = 3;

void NetworkEntryListConfigReset(NetworkEntryListConfig* config);
void NetworkEntryListConfigAssign(NetworkEntryListConfig* target, const NetworkEntryListConfig* source);
uint32_t EntryPairVectorPushBack(EntryPairVector* vector, const EntryPair* entry);
uint32_t EntryPairVectorGrow(EntryPairVector* vector, uint32_t n);
