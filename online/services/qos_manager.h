// QosManager: the quality-of-service manager. As a host it publishes
// the reply data other consoles receive when they probe this one (two words
// and a block of game bytes, under the session's key id); as a client it
// keeps the lookups of other hosts in flight, steps them once per library
// update and hands one result per host to the listener registry
// (ListenerRegistry). The hub creates and destroys it; the session and QoS
// tasks drive it.
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/online_data.h"
#include "online/online_list.h"
#include "online/online_timer.h"
#include "online/peer_address.h"
#include "online/services/hub_events.h"
#include "online/tagged_buffer.h"
#include "online/values/id_values.h"
#include "runtime/xapi/xnet.h"

inline constexpr uint32_t kQosKeyIdBytes = 8;
inline constexpr uint32_t kQosKeyBytes = 16;
// The event code of a lookup result.
inline constexpr uint32_t kHubEventQosResult = 4;

// One probed host: pending until its result went out, its address block,
// the key id it listens under and the session key (64 bytes, copied whole).
struct QosTarget {
  uint32_t pending = 1;
  uint8_t address[kPeerAddressBlockBytes] = {};
  uint8_t sessionId[kQosKeyIdBytes] = {};
  uint8_t key[kQosKeyBytes] = {};
};
static_assert(sizeof(QosTarget) == 64);

using QosTargetList = OnlineList<QosTarget>;
// Appends a copy of the target; 1, or 0 when no node could be made.
uint32_t QosTargetListAppend(QosTargetList* list, const QosTarget& target);
// Makes `list` a copy of `source` (the tag too); stops at the first node
// that cannot be made (0).
uint32_t QosTargetListAssign(QosTargetList* list, const QosTargetList* source);

// QosLookup states.
inline constexpr uint32_t kQosLookupReleased = 0;
inline constexpr uint32_t kQosLookupToStart = 1;
inline constexpr uint32_t kQosLookupRunning = 2;
inline constexpr uint32_t kQosLookupReported = 3;
inline constexpr uint32_t kQosLookupDone = 4;

// One lookup in flight: its hosts, the platform's result block and the
// three argument arrays of the platform lookup, which point into this
// lookup's own target nodes.
class QosLookup {
 public:
  QosLookup();  // QosLookupCtor
  // QosLookupCopy: own target nodes and arrays, the result block shared.
  // A copy whose arrays could not be built has fewer pointers than
  // targets (QosLookupIsWhole).
  QosLookup(const QosLookup& source);
  QosLookup& operator=(const QosLookup&) = delete;
  // The targets and the arrays' storage; a running platform lookup is
  // QosLookupRelease's.
  virtual ~QosLookup();
  virtual void Release();

  uint32_t state = kQosLookupReleased;
  QosTargetList targets;
  XNQOS* qosResult = nullptr;
  OnlineArrayHead<const void*> addressPtrs{kQosAllocTag, nullptr, 0, 0, 16};
  OnlineArrayHead<const void*> idPtrs{kQosAllocTag, nullptr, 0, 0, 16};
  OnlineArrayHead<const void*> keyPtrs{kQosAllocTag, nullptr, 0, 0, 16};
  OnlineTimer timer;  // started when the lookup is filled: its time-out
};

// Rebuilds the three arrays for the lookup's own targets; 0 when one could
// not grow.
uint32_t QosLookupBuildPointers(QosLookup* lookup);
// A copy's arrays hold one pointer per target.
uint32_t QosLookupIsWhole(const QosLookup* lookup);
// Releases the platform block, frees the arrays, clears the targets, state
// 0; nothing for a released lookup.
void QosLookupRelease(QosLookup* lookup);
uint32_t QosLookupIsActive(const QosLookup* lookup);
// Copies the targets (each pending), builds the arrays, starts the time-out,
// state 1; 0 for no targets or arrays that could not grow.
uint32_t QosLookupFill(QosLookup* lookup, const QosTargetList* targets);
// One step: start the platform lookup, read its entries, release.
void QosLookupStep(QosLookup* lookup);
// Appends a node holding a copy of the lookup; 0 when none could be made.
uint32_t QosLookupListAppend(OnlineList<QosLookup>* list, const QosLookup& lookup);

// One host's result, told to the listener registry's listeners.
class QosProbeResult : public HubEvent {
 public:
  QosProbeResult();
  ~QosProbeResult() override;
  void Reset() override;

  uint32_t resultWord = 0;  // 1: reached, its reply data read
  PeerAddress address;      // port 1000
  SessionIdValue keyId;
  SessionKeyValue key;
  uint32_t disabled = 1;
  float roundTrip;        // seconds
  uint32_t downRate = 0;  // bits per second
  uint32_t upRate = 0;
  uint8_t* replyBytes = nullptr;  // owned, tag 2
  uint32_t replyLength = 0;
};
// Replaces the reply bytes with a copy (none for null or 0); no bytes when
// the copy cannot be had.
void QosProbeResultSetData(QosProbeResult* result, const uint8_t* bytes, uint32_t length);

class QosManager {
 public:
  QosManager();
  QosManager(const QosManager&) = delete;
  QosManager& operator=(const QosManager&) = delete;
  // Stops listening and ends every lookup.
  virtual ~QosManager();

  uint32_t listenEnabled = 0;
  uint8_t listenSessionId[kQosKeyIdBytes] = {};
  uint32_t listenWordB = 0;
  uint32_t listenWordA = 0;
  uint32_t listenWordC = 0;  // the bit rate of the last start
  TaggedBuffer scratch;      // the reply record of the last start
  OnlineList<QosLookup> lookups;
};

QosManager* CreateQosManager();
QosManager* GetQosManager();
void DestroyQosManager();

// Starts answering probes of the key id with the reply record {wordA,
// wordB, the data's bytes}; 1 when listening, 0 while already listening,
// when the record cannot be built or the platform refuses.
uint32_t QosListenStart(QosManager* manager, const uint8_t* sessionId, uint32_t wordA, uint32_t wordB,
                        const uint8_t* data, uint32_t size, uint32_t bitsPerSecond);
// Withdraws the listener; nothing when not listening.
void QosListenStop(QosManager* manager);
// Publishes new game bytes with the stored words; 1 when the platform took
// them, 0 when not listening (nothing called) or refused.
uint32_t QosSetListenData(QosManager* manager, const uint8_t* data, uint32_t length);
// Queues a lookup of the hosts; 1, or 0 for no hosts or no memory (nothing
// stays queued). The caller keeps its list.
uint32_t QosStartLookups(QosManager* manager, const QosTargetList* targets);
// Ends every lookup at once (the platform blocks released).
void QosReleaseLookups(QosManager* manager);
// The per-frame step: each lookup stepped once, the finished ones dropped.
void QosLookupsUpdate(QosManager* manager);
