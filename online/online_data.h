// Values of the online services library that live in the game's data image
// and are not given: timer units, time limits, the session peer manager's
// constants, the user manager's defaults and the property schemas of the
// library's record classes. Each is chosen once here, with its reason; tests
// read them from here.
#pragma once

#include <cstdint>

#include "online/values/property_field.h"

// ---------------------------------------------------------------------------
// Time. Every timer reads the console's millisecond tick; TimerElapsed
// answers seconds, so every limit below is in seconds.

// Milliseconds to seconds: the library compares elapsed times with limits in
// seconds.
inline constexpr float kOnlineTimeScale = 0.001f;

// The hold limit of the service update: how long every user may stay signed
// out before the session service is ready again, how long the host may stay
// silent before host selection starts, and how long the link must stay quiet
// before the session service hears it is idle. A few seconds rides out a
// controller reconnect or a short network hiccup.
inline constexpr float kOnlineHoldLimit = 4.0f;
// The base join limit of a migration join, before the user manager's join
// allowance is added: a join to a new host takes a few round trips.
inline constexpr float kOnlineBaseJoinLimit = 10.0f;
// What a session hand-over adds to the user manager's time value: the
// same few round trips, so that it ends before the join watch gives up.
inline constexpr float kSessionHandoverTimeAllowance = kOnlineBaseJoinLimit - 1.0f;

// ---------------------------------------------------------------------------
// Session peer manager.

// The time limit of a session join before the user manager's setting arrives:
// joins that have not reached the active state in half a minute are given up.
inline constexpr float kSessionDefaultTimeLimit = 30.0f;
// Seconds to the transport's whole milliseconds. The same factor turns the
// entry layer's float B into the network layer's value A (milliseconds, as
// its default of 30000 is).
inline constexpr float kSessionTransportTimeFactor = 1000.0f;
// How often a link probe goes to each remote peer: twice a second keeps the
// latency figure fresh without filling the channel.
inline constexpr float kSessionProbeInterval = 0.5f;
// The mean of the probe samples is rounded to the nearest whole number,
// halves away from zero.
inline constexpr double kProbeMeanThreshold = 0.0;
inline constexpr double kProbeMeanOffset = 0.5;
// A record whose retry timer is not running is sent at once (floor 0); a
// failed chunk is retried a quarter of a second later.
inline constexpr float kTransferRetryFloor = 0.0f;
inline constexpr float kTransferRetryInterval = 0.25f;
// Above this delay figure of the transport the retry limit grows with it
// (figure x 30 / 8000); at 8000 the limit is never below 30.
inline constexpr uint32_t kTransferDelayThreshold = 8000;
// The largest service message a peer may announce: a session description
// with its properties is a few hundred bytes; anything far beyond is refused
// before a buffer is sized from it.
inline constexpr uint32_t kServiceMessageMaxBytes = 65536;

// ---------------------------------------------------------------------------
// User manager.

// floatA: the session time-limit setting and the first join allowance
// (seconds); floatB / floatC: the join allowance outside session state 1.
inline constexpr float kUserFloatA = 20.0f;
inline constexpr float kUserFloatB = 20.0f;
// Seconds between two clock messages of a joined console.
inline constexpr float kUserTimeSyncPeriod = 2.0f;
// The timing value the session service object is given (seconds); session
// state 3 always gives it this constructor value.
inline constexpr float kUserFloatD = 1.0f;
// The name the user manager keeps when the console cannot name the user.
inline constexpr char kUserFallbackName[] = "Player";

// The float value of a session address record after construction and reset:
// no quality figure known yet.
inline constexpr float kSessionAddressDefaultValue = 0.0f;

// ---------------------------------------------------------------------------
// Tasks and their managers.

// The time-out every task class constructor passes (seconds); the creator
// always replaces it with the request's, so it only has to be sane.
inline constexpr float kTaskDefaultTimeout = 30.0f;
// The shortest wait of a session end or delete while the hub's check is
// suppressed or has failed (seconds): the service is likely unreachable, so
// a long request time-out only keeps the game waiting.
inline constexpr float kBaseTimeoutSeconds = 10.0f;
// A failed session delete is run again this many times: the handle must
// not stay open over a passing service error.
inline constexpr int32_t kSessionDeleteRetries = 3;

// The quality-of-service manager.

// A host lookup whose hosts have not all answered by then reports the rest
// as not reached and ends (seconds): the same wait as the service lookup,
// so a host that never answers cannot hold the lookup for ever.
inline constexpr float kQosLookupTimeoutSeconds = kBaseTimeoutSeconds;
// The measured median round trip (ms) becomes seconds, the unit of every
// library time.
inline constexpr float kQosRoundTripScale = 0.001f;
// The round trip a result carries when nothing was measured: the lookup's
// whole wait, longer than any measured time.
inline constexpr float kQosDefaultRoundTrip = kQosLookupTimeoutSeconds;
// The allocation tag of the manager, its lists, arrays and reply blocks.
inline constexpr uint32_t kQosAllocTag = 2;

// Voice chat.

// After the voice engine refused received data, feeding waits this long
// (seconds): a few frames of voice, so playback recovers quickly while a
// busy engine is not flooded.
inline constexpr float kVoiceFeedBackoffSeconds = 0.25f;
// A member's outgoing voice is sent once this much has gathered (bytes).
inline constexpr uint32_t kVoiceSendThreshold = 840;
// Updates in a row that may send voice before one pause.
inline constexpr uint32_t kVoiceSendRounds = 3;
// Local voice read per update at most (bytes).
inline constexpr uint32_t kVoiceCaptureBytes = 1024;

// The hub's game handler (online/frontend/game_handler_standin.h).

// The data word of the handler's peer messages (the notification manager's
// type-21 data, its second word the message kind): apart from the small
// words the game's own data listeners use, so neither takes the other's.
inline constexpr uint32_t kGameHandlerDataWord = 0x47480001;
// The consent questions the handler answers yes.
inline constexpr uint32_t kGameConsentKindA = 8;
inline constexpr uint32_t kGameConsentKindB = 9;
// The peer message kind the handler answers itself, and its answer.
inline constexpr uint32_t kGameHandlerAskKind = 1;
inline constexpr uint32_t kGameHandlerAnswerKind = 2;

// The UDP peer transport.

// Allocation tag of every transport buffer block.
inline constexpr uint32_t kTransportAllocTag = 4;
// Block sizes of a reliable channel's four buffers.
inline constexpr uint32_t kChannelResendBytes = 8192;
inline constexpr uint32_t kChannelIncomingBytes = 8192;
inline constexpr uint32_t kChannelHoldBytes = 4096;
inline constexpr uint32_t kChannelAuxBytes = 2048;
// A peer's dropped datagrams of one kind are named again only after this
// long without one: a storm gives a warning, not one per datagram.
inline constexpr uint32_t kPeerFaultQuietMs = 5000;
// Datagrams one receive pass takes from a port's socket at most: several
// frames' worth from every peer, yet a flood cannot hold the frame.
inline constexpr uint32_t kTransportReceiveBatch = 64;
// The peer link's frame: its protocol magic (any fixed value both ends
// share: the game's letters and a link mark) and the frame buffer; the
// silence time-out a new link gives its connection once connected.
inline constexpr uint8_t kPeerLinkMagic[4] = {'G', 'V', 'L', 'K'};
inline constexpr uint32_t kPeerLinkFrameBytes = 1218;
inline constexpr uint32_t kPeerLinkSilenceTimeoutMs = 90000;
// The loss a member's link reports when the peer closed it: the code of a
// closed connection (the member-lost reason).
inline constexpr uint32_t kPeerLinkPeerClosedCode = 10;
// Frames with a wrong magic one receive call skips at most.
inline constexpr uint32_t kPeerLinkSkippedFrames = 30;
// A connected channel whose connection has no silence time-out gets the
// library's default (kTransportDefaultTimeoutMs, below).

// The task table refuses a start while this many tasks are listed.
inline constexpr uint32_t kTaskTableCapacity = 128;
// The serial of a new task table's first handle (any start works: handles
// only have to differ between running tasks of one kind).
inline constexpr uint16_t kTaskTableFirstSerial = 1;
// The cancel worker: default priority (-1 as given), a 16 KB stack, a 4 ms
// loop interval (it runs once).
inline constexpr int32_t kTaskWorkerPriority = -1;
inline constexpr uint32_t kTaskWorkerStackBytes = 0x4000;
inline constexpr uint32_t kTaskWorkerIntervalMs = 4;
// The peer session lookup: at most 40 peers (the platform's presence
// subscription limit of a title), and the presence service prepared for
// those and the local user.
inline constexpr uint32_t kPeerLookupMaxPeers = 40;
inline constexpr uint32_t kPeerLookupPresenceRoom = 41;
// The member registry's level: the interval (seconds) of the hub's
// connectivity check. 0 is off (the elapsed time of a stopped timer) and the
// default; a value above it is raised to at least 1 s, so the check never
// runs more than once a second.
inline constexpr float kRegistryLevelOff = 0.0f;
inline constexpr float kRegistryLevelShortest = 1.0f;
// Growth step of the registry's arrays.
inline constexpr uint32_t kRegistryArrayStep = 16;
// The platform's online-area listener mask of the notification hub.
inline constexpr uint64_t kHubNotifyAreaMask = 2;
// Notification ids the hub reads: connection status, accepted record, link
// state.
inline constexpr uint32_t kHubNotifyConnection = 0x02000001;
inline constexpr uint32_t kHubNotifyAcceptedRecord = 0x02000002;
inline constexpr uint32_t kHubNotifyLinkState = 0x02000003;
// How long an owed broadcast is tried (seconds): the library's task
// time-out, as long as any peer request may take.
inline constexpr float kHubBroadcastTimeLimit = kTaskDefaultTimeout;
// The code a failed connectivity check reports, and the status the notice
// of code 3 has the hub post.
inline constexpr uint32_t kHubCheckFailedCode = 0x100001;
inline constexpr uint32_t kHubQueuedStatusCode = 0x00080004;

// ---------------------------------------------------------------------------
// Property schemas (the field descriptors each record class declares; ended
// by a descriptor of type 0). The ids are this game's own: a kind in the
// top byte, a running number below.

// Session descriptor: game mode and match type (unsigned), the host's
// displayed name (text).
inline constexpr PropertyFieldDescriptor kSessionDescriptorSchema[] = {
    {7, 0x10000001}, {7, 0x10000002}, {12, 0x40000003}, {0, 0}};
// Session information (the current session): the descriptor's fields and the
// session's level byte.
inline constexpr PropertyFieldDescriptor kSessionInfoSchema[] = {
    {7, 0x10000001}, {7, 0x10000002}, {12, 0x40000003}, {2, 0x10000004}, {0, 0}};
// Named property record: a score (signed 32-bit) and a rating (64-bit).
inline constexpr PropertyFieldDescriptor kNamedPropertyRecordSchema[] = {
    {6, 0x10000011}, {9, 0x20000012}, {0, 0}};
// Property list: one unsigned field (the list's row id).
inline constexpr PropertyFieldDescriptor kPropertyListSchema[] = {{7, 0x10000021}, {0, 0}};

// ---------------------------------------------------------------------------
// Lockstep peer sessions.

// The record marker of every peer datagram (bytes 2..5): "GVLS". Its first
// byte is 0x47, which the receive side looks for.
inline constexpr uint8_t kLockstepRecordMarker[4] = {0x47, 0x56, 0x4C, 0x53};
// The membership datagrams of the session transport are the links' frames,
// so their tag is the link magic ("GVLK"): a frame that reaches the lockstep
// manager (as raw data, on the network core's road) parses as one.
inline constexpr const uint8_t (&kMembershipDatagramTag)[4] = kPeerLinkMagic;
// A join exchange step may take this long (seconds, as the exchange timer
// counts) before the exchange is given up: slow links retry connects and
// reliable messages for several seconds, a whole join takes well under one.
inline constexpr float kMembershipExchangeLimitSeconds = 20.0f;
// Member-left notices and take-overs kept for their condition: a few per
// exchange are enough, a flood cannot grow the list.
inline constexpr uint32_t kHeldControlCount = 8;
// A join the host refused without naming a reason (its game may leave the
// reason word 0) reaches the joiner's listeners as the host's refusal, so
// the join never ends as a success.
inline constexpr uint32_t kJoinRefusedWithoutReason = 0x20000001;
// A join the session transport would not start (no console at the target
// address, or a join already under way there): the join request fails with
// it instead of ending as a success with a zero result code.
inline constexpr uint32_t kJoinNotStarted = 0x10000003;
// The set-up masks are 16 bits wide: a lockstep session has at most 16 ids.
inline constexpr uint32_t kLockstepMaxIds = 16;
// Elapsed timer seconds to the whole milliseconds of the limits (silence
// check and the adaptive delay's measuring period both compare milliseconds).
inline constexpr float kLockstepSilenceScale = 1000.0f;
inline constexpr float kLockstepAdjustScale = 1000.0f;
// One received datagram is read into a buffer of this size.
inline constexpr uint32_t kLockstepReceiveBuffer = 8192;
// The announcement slot: every console announces itself once in this many
// frames, on the frame whose counter modulo it equals its id.
inline constexpr uint32_t kLockstepAnnouncePeriod = 120;
// Sizes of the member containers carved from the caller's block (bytes).
inline constexpr uint32_t kLockstepFrameInputBytes = 40;  // per participant
inline constexpr uint32_t kLockstepOutgoingBytes = 2048;
inline constexpr uint32_t kLockstepIncomingBytes = 2048;  // per id
inline constexpr uint32_t kLockstepGameDataBytes = 2048;
inline constexpr uint32_t kLockstepDeliveredBytes = 6144;
inline constexpr uint32_t kLockstepSettledBytes = 5260;  // per participant
inline constexpr uint32_t kLockstepPairListBytes = 1280;
inline constexpr uint32_t kLockstepReceivedMinBytes = 5260;  // per id
// Default time limits (ms).
inline constexpr uint32_t kLockstepDefaultTimeLimit = 15000;
// The local delay proposal the network core sets before start.
inline constexpr uint16_t kLockstepDefaultProposedDelay = 6;
// The session error word after a time-out or a failed session.
inline constexpr int32_t kLockstepTimeoutError = -10003;

// ---------------------------------------------------------------------------
// Network layer.

// The worker thread class's default name and the network thread's name
// (what a debugger shows).
inline constexpr char kOnlineThreadDefaultName[] = "Online Worker";
inline constexpr char kNetworkThreadName[] = "Online Network";
// The network thread's stack (bytes).
inline constexpr uint32_t kNetworkThreadStack = 8192;
// The socket layer's version asked for: 2.2.
inline constexpr uint16_t kSocketLayerVersion = 0x0202;
// The failure reason for a lost Ethernet link.
inline constexpr uint32_t kFailureLinkLost = 11;
// The agreed delay to frames at the game's rate: D x frameRate x C1 x C2.
// The handshake measures D in frames at 60 per second, so C1 turns the rate
// into a factor of 1 at 60. D is the round trip it counted (with some four
// frames of the set-up's own in it), and the match leads by half the delay,
// the one way (match/steps/session_step.cpp); C2 leaves that half room for
// the datagrams' spread and for an input's wait for its send (every third of
// the delay's frames): at 50 ms one way (D 10 or 11) the match leads by 8.
// At 1.0 (a lead of 5) a frame in sixteen of the fight waited for the other
// console, at 1.3 (6 where D is 10) one in seventeen, at 1.4 (7) one in 67.
inline constexpr double kDelayRateFactor = 1.0 / 60.0;
inline constexpr float kDelayScaleFactor = 1.6f;
// Seconds a timed-out session waits before its orderly stop: none, so the
// stop begins on the update after the time-out. The same time-out begins
// the game's end, whose session end request leaves the session a few
// updates later; a longer wait never lets the stop run. The stop itself
// waits for the others' reports.
inline constexpr float kSessionStopWait = 0.0f;

// User-service operations.

// The float handed to the client callbacks with every payload; the client
// side gives it its meaning, 1 leaves whatever it scales unchanged.
inline constexpr float kClientDeliveryConstant = 1.0f;
// The message type under which sent user data goes to the session's peers.
inline constexpr uint32_t kUserDataMessageType = 20;
// The largest user data block the entry layer accepts.
inline constexpr uint32_t kUserDataMaxBytes = 512;

// ---------------------------------------------------------------------------
// Front-end records.

// The heap the per-user table is made on.
inline constexpr uint32_t kOnlineTableHeap = 7;
// The heap the session's side object is made on (the per-user table's).
inline constexpr uint32_t kOnlineSideObjectHeap = kOnlineTableHeap;
// The online layer's default words of a user record (the session
// settings): entry 2 is the record layout's version (1), entry 3 the player
// count (two players); the other entries start at 0.
inline constexpr int32_t kUserRecordDefaultEntries[18] = {0, 0, 1, 2, 0, 0, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0};
// The settings' float defaults: A for the first float, B for the other two
// (no rating yet).
inline constexpr float kSetupFloatDefaultA = 0.0f;
inline constexpr float kSetupFloatDefaultB = 0.0f;

// ---------------------------------------------------------------------------
// Peer transports.

// Owned buffer sizes after a reset: one outgoing buffer of queued packets
// and a ring of received ones (room for several full datagrams).
inline constexpr uint32_t kTransportOutgoingBytes = 2048;
// How far a peer's message numbers can lie from the expected one: its
// numbered messages not yet acknowledged (at least 8 bytes each, two numbers
// apart) fill at most its kept store and its outgoing queue. A number
// farther off is no message of the peer's.
inline constexpr uint16_t kChannelSequenceWindow =
    uint16_t(2 * ((kChannelResendBytes + kTransportOutgoingBytes) / 8));
// How far a peer's acknowledgement may lag the newest one this side took
// (datagrams that overtook each other on the way: 32 messages); one farther
// behind is no peer's.
inline constexpr uint16_t kChannelAckReorderSlack = 64;
inline constexpr uint32_t kTransportRingBytes = 8192;
// The transports' buffers are allocated under kTransportAllocTag (above).
// Datagrams stay below this size (packets are packed while they fit).
inline constexpr uint32_t kTransportDatagramLimit = 1024;
// The time-out a connection gets when it connects without one: long enough
// for a slow join on a loaded console, short enough to notice a lost peer.
inline constexpr uint32_t kTransportDefaultTimeoutMs = 20000;
// A close waits this long for the peer's part before it ends anyway.
inline constexpr uint32_t kTransportCloseTimeoutMs = 1000;
// Connect requests are repeated every second below this time-out and four
// times per time-out above it.
inline constexpr uint32_t kTransportShortTimeoutMs = 4000;
inline constexpr uint32_t kTransportShortRetryMs = 1000;
// Packet flags of the delivery layer's control packets (0 = data).
inline constexpr uint32_t kTransportPacketData = 0;
inline constexpr uint32_t kTransportPacketConnect = 1;
inline constexpr uint32_t kTransportPacketAccept = 2;
inline constexpr uint32_t kTransportPacketClose = 5;

// ---------------------------------------------------------------------------
// Requests.

// A start delay at or below this value is disarmed.
inline constexpr float kRequestDisarmedDelay = 0.0f;
// The time limit a request gives its tasks unless a body sets another, in
// the seconds of TimerElapsed: long enough for a slow online service call.
inline constexpr float kDefaultRequestTimeLimit = 30.0f;
// The most a request's time limit grows to with the number of participants,
// and what each participant beyond two adds (a busy session answers slower).
inline constexpr float kMaxRequestTimeLimit = 60.0f;
inline constexpr float kRequestTimeLimitStep = 5.0f;
