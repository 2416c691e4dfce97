/*
 * Fills, resets and copies the two configuration records. A start record is copied by its six
 * settings words alone, while an entry list copies its words and pointers and rebuilds its pair
 * array element by element. Each list owns its array storage, but the connections and the callback
 * are borrowed pointers that its destructor leaves alone.
 */
#include "online/net/network_config.h"

#include <cstring>

NetworkStartConfig::NetworkStartConfig() { NetworkStartConfigDefaults(this); }

// Delegates first, because the assign leaves platformStartup and wordD alone and they must hold
// their defaults.
NetworkStartConfig::NetworkStartConfig(const NetworkStartConfig& other) : NetworkStartConfig() {
  NetworkStartConfigAssign(this, &other);
}

void NetworkStartConfigDefaults(NetworkStartConfig* config) {
  config->sizeWordA = 2048;
  config->sizeWordB = 8000;
  config->wordC = 0;
  std::memset(config->platformStartup, 0, sizeof(config->platformStartup));
  config->platformStartup[0] = 13;
  config->threadSwitch = 1;
  config->threadPriority = 0;
}

void NetworkStartConfigAssign(NetworkStartConfig* target, const NetworkStartConfig* source) {
  target->sizeWordA = source->sizeWordA;
  target->sizeWordB = source->sizeWordB;
  target->wordC = source->wordC;
  target->threadSwitch = source->threadSwitch;
  target->threadInterval = source->threadInterval;
  target->threadPriority = source->threadPriority;
}

NetworkEntryListConfig::NetworkEntryListConfig() = default;

NetworkEntryListConfig::~NetworkEntryListConfig() { PtrVectorFree(&entries); }

void NetworkEntryListConfigReset(NetworkEntryListConfig* config) {
  std::memset(config->settings, 0, sizeof(config->settings));
  config->limitWord = 32000;
  // Only the count drops; the storage stays with the list for later appends.
  config->entries.count = 0;
  config->connections = nullptr;
  config->rawDataCallback = nullptr;
}

uint32_t EntryPairVectorGrow(EntryPairVector* vector, uint32_t n) { return PtrVectorGrow(vector, n); }

uint32_t EntryPairVectorPushBack(EntryPairVector* vector, const EntryPair* entry) {
  return PtrVectorPushBack(vector, entry);
}

void NetworkEntryListConfigAssign(NetworkEntryListConfig* target, const NetworkEntryListConfig* source) {
  // Without this, a self-copy would zero the count below and the loop would then find nothing to
  // copy.
  if (target == source) return;
  std::memcpy(target->settings, source->settings, sizeof(target->settings));
  target->limitWord = source->limitWord;
  target->connections = source->connections;
  target->rawDataCallback = source->rawDataCallback;
  target->entries.count = 0;
  for (uint32_t i = 0; i < source->entries.count; ++i)
    EntryPairVectorPushBack(&target->entries, &source->entries.data[i]);
}
