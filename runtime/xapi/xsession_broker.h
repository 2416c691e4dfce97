// The platform's session service over the session broker: while the
// broker flag names one (HOST:PORT, a name or an IPv4 address), the session messages of the
// user service (create, delete, join, leave, start, end, modify, the
// searches, the statistics write) go to it
// from one I/O thread. A request's record reads ERROR_IO_PENDING until the
// reply; its results are written into the registered blocks first, then
// the status (a release store). A cancel drops the request: nothing is
// written into the record afterwards. Without a reachable broker the
// requests are refused at once with kXmsgNoSessionService.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/xapi/xapi_types.h"

namespace zorn::xapi {

// The broker flag names a broker (a host and a port).
bool BrokerConfigured();
// The broker's answer to this console's last hello was that the player is
// registered under another console's identity: the requests fail with that
// refusal (0x8015520C) without reaching it, and the next request sends the
// hello again (the player may have been released meanwhile).
bool BrokerRefusesIdentity();
// How long a connection to a broker that does not answer is waited for.
inline constexpr int kBrokerConnectWaitMs = 3000;
// Once a connection to the broker was lost, a request that finds it still
// away waits this long for it to come back (tried again every
// kBrokerReconnectEveryMs, on the connection's own thread) before it fails
// as without a broker: a broker started again at once loses the console
// nothing but the sessions it had.
inline constexpr int kBrokerReconnectWaitMs = 5000;
inline constexpr int kBrokerReconnectEveryMs = 200;
// Where the broker and this console's peers reach it (the broker's answer
// to its hello, kept over a lost connection): with `connect`, the
// connection is made first when none is up and the answer waited for up to
// kBrokerCallWaitMs. False while the broker has not answered.
bool BrokerSeenAddress(uint32_t* address, bool connect);
// The console's own end of its connection to the broker (the address of
// this machine that reaches the broker), connecting first when no
// connection is up; false when none can be made.
bool BrokerLocalAddress(uint32_t* address);
// A scripted broker failure of the tests' flag: just before this console's
// `nth` request of kind `at`, the broker is told to fail its next `count`
// requests of kind `kind` with `code`: any console's, or this console's
// only when `own`.
struct BrokerScriptFail {
  uint32_t count = 0;
  uint32_t code = 0;
  uint16_t kind = 0;
  uint16_t at = 0;
  uint16_t nth = 1;
  bool own = false;
};
// "COUNT,CODE,KIND[,AT[,NTH]][,own]" (decimal or 0x numbers; AT is KIND and
// NTH 1 when not given; all but the code at least 1, the kinds and NTH
// within 16 bits; the word "own" last limits it to this console's
// requests); false, *out untouched, for anything else.
bool ParseBrokerScriptFail(std::string_view text, BrokerScriptFail* out);
// The messages the broker answers.
bool BrokerHandlesMessage(DWORD message);
// Hands one session message to the broker: ERROR_IO_PENDING (the record
// pends), or the error at once.
DWORD BrokerSessionRequest(DWORD message, OVERLAPPED* overlapped, const uint8_t* block, DWORD size);
// Invites the players to the session this console created last (the text
// cut to the broker's most): ERROR_IO_PENDING, the record then completing
// with the broker's answer, or at once 0x80155206 without a session.
DWORD BrokerInviteRequest(OVERLAPPED* overlapped, const std::vector<uint64_t>& players,
                          const std::string& text);
// Once a connection to the broker is up, asks it every kBrokerInvitesEveryMs
// for the invites to this console's player, and puts the first one waiting
// to the player as the console's own question: accepted, the platform's
// accepted record of user 0 names the session and XN_LIVE_INVITE_ACCEPTED
// goes out. Run by the system interface's clock (XNotifyGetNext).
inline constexpr int kBrokerInvitesEveryMs = 500;
// A connection to the broker was made in this run and is up.
bool BrokerConnectionUp();
// The session this console created last, while it has one.
bool BrokerCurrentSession(uint8_t id[8]);
// The console's own invite of a friend (its friends page): `player` asked
// into the session this console created last; the broker's answer is
// logged. False when nothing could be sent.
bool BrokerInviteFriend(uint64_t player, const std::string& name);
void PollBrokerInvites();
// A request without a record (the network stack's QoS calls): onReply
// gets the status and the body after it, on the I/O thread; false (nothing
// sent) when no broker can be reached.
bool BrokerPost(uint16_t op, std::vector<uint8_t> body,
                std::function<void(DWORD status, const std::vector<uint8_t>& reply)> onReply);
// A request answered before this returns (the calls that answer at once:
// presence, statistics reads): false when no broker can be reached or no
// answer came within kBrokerCallWaitMs; else its status and body.
inline constexpr int kBrokerCallWaitMs = 2000;
bool BrokerCall(uint16_t op, std::vector<uint8_t> body, DWORD* status, std::vector<uint8_t>* reply);
// A local user's context (0xB0006) or property (0xB0007) block, told to
// the broker as well (the searches of other consoles read them); nothing
// waits for its answer.
void BrokerPublishUserValue(DWORD message, const uint8_t* block, DWORD size);
// The address block of the console the sockets show under `handle` (a
// peer handle, runtime/xapi/xsecure.h) when the broker lists it, with the
// current session's id as the key id (zero without a session). A console
// not known yet is asked for again (at most every
// kBrokerInstancesRefreshMs, the asking call waiting up to
// kBrokerInstancesWaitMs for the answer) and answers false meanwhile; the
// known ones are renewed every kBrokerInstancesRenewMs (a console that left
// stops translating then). BrokerBlockAddress is the other way round: the
// handle of the listed console of a block.
inline constexpr int kBrokerInstancesRefreshMs = 50;
inline constexpr int kBrokerInstancesRenewMs = 1000;
inline constexpr int kBrokerInstancesWaitMs = 100;
bool BrokerInstanceAddress(uint32_t handle, uint8_t block[36], uint8_t keyId[8]);
bool BrokerBlockAddress(const uint8_t block[36], uint32_t* handle);
// A search answer of the broker as the platform's results block of at most
// `bufferSize` bytes (the count 0 when the answer does not parse).
std::vector<uint8_t> BrokerSearchResults(const std::vector<uint8_t>& reply, uint32_t bufferSize);
// Drops a request of the record still waiting for its reply; true when one
// was.
bool BrokerCancel(OVERLAPPED* overlapped);
// Broker requests still waiting for their replies.
size_t PendingBrokerRequests();
// The connection closed and every request dropped (tests; the next request
// connects again).
void ResetBrokerClientForTests();

}  // namespace zorn::xapi
