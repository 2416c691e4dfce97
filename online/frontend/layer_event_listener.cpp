/*
 * Turns the library's session callbacks into changes of front end state. Joins, departures and
 * hand-offs mostly land in status words of the user record table and in a few globals, which are
 * state shared between the callbacks: a mark set on joining later decides whether a departure
 * raises the session end flag. Replies to a session search are matched to an entry of the
 * descriptor list and written into it, and game messages are routed by type to the lobby or the
 * match. One heap-allocated listener is held in a global pointer, with a create and delete pair
 * around it.
 */
#include "online/frontend/layer_event_listener.h"

#include <cstring>

#include "engine/core/heap_object.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/library_wrappers.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_lobby.h"
#include "online/frontend/online_match_session.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/user_record_table.h"
#include "online/root/online_log.h"
#include "online/root/online_root.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"
#include "online/values/session_address_record.h"
#include "runtime/xapi/xconfig.h"

LayerEventListener* gLayerEventListener = nullptr;
// Set to 1 when an id block arrives; while it is nonzero, OnPeerReady still counts the peer but
// adds no ring message.
uint32_t gLobbyNoticeSuppressWord = 0;
uint32_t gIndexBDepartureWord = 0;
uint32_t gHostDepartureWord = 0;

namespace {

namespace fd = frontend_data;

// The library's departure codes.
constexpr uint32_t kListenerDepartureLeft = 0x20000002;
constexpr uint32_t kListenerDepartureIndexB = 0x2000000A;
constexpr uint32_t kListenerDepartureEnded = 0x2000000B;

// The mark is the word OnSessionJoined sets from the descriptor's flags. While it is nonzero the
// end flag is left as it was, so a departure handled through here does not raise it.
void SetEndFlagUnlessMarked() {
  if (GetUserRecordStatusWord(kSessionFlagsMark) == 0) SetUserRecordStatusWord(kSessionEndFlag, 1);
}

// The listed descriptor a reply names; its index in *index.
GameSessionDescriptor* ListedDescriptorFor(const SessionAddressRecord* reply, uint32_t* index) {
  // The first entry whose key matches wins. On a null result *index is not written, so callers
  // must test the pointer before they use the index.
  SessionDescriptorList* list = GetSessionDescriptorList();
  if (list == nullptr || reply == nullptr) return nullptr;
  for (uint32_t i = 0; i < list->Count(); ++i) {
    GameSessionDescriptor* entry = list->ElementAt(i);
    if (entry == nullptr) break;  // a used count beyond the storage
    if (SessionAddressKeyEquals(reply, entry) != 0) {
      *index = i;
      return entry;
    }
  }
  return nullptr;
}

// ReplyState becomes 1 here as it does for a full reply; ReplyHasData is what tells the two apart.
// The value and both rates go back to defaults so nothing from an earlier reply stays in the
// entry.
void MarkListedNoReply(GameSessionDescriptor* entry) {
  entry->ReplyState = 1;
  entry->ReplyHasData = 0;
  entry->ReplyValue = fd::kNoReplyValue;
  entry->ReplyRateA = fd::kDefaultReplyRate;
  entry->ReplyRateB = fd::kDefaultReplyRate;
}

}  // namespace

uint32_t LayerEventListener::OnJoinRequestEvent(const uint8_t*, uint32_t, uint32_t* answer,
                                                uint32_t* property) {
  // A join request is refused while in a session: the answer is 0 and the property id goes out
  // with it. Otherwise the answer is 1 and *property is left unwritten.
  if (GetInSessionFlag() != 0) {
    if (answer != nullptr) *answer = 0;
    if (property != nullptr) *property = fd::kRecordKeyPropertyId;
  } else if (answer != nullptr) {
    *answer = 1;
  }
  return 1;
}

uint32_t LayerEventListener::OnPeerLeftEvent(uint32_t peer, uint32_t code) {
  OnlineLog().debug(LOGLINE_ONLINE_PEER_LEFT_START({}) "{:#x})", peer, code);
  if (IsOnlineSessionObjectPresent() != 0) PostDepartureNotice(gOnlineMatchSession, peer);
  FrontEndState* state = gFrontEndState;
  const uint32_t indexA = GetLibraryIndexA(state);
  // Tested before the library check below, so this departure is recorded even when RootServiceGet
  // answers null. Index A leaving with another code falls through to the lobby.
  if (peer == indexA && (code == kListenerDepartureLeft || code == kListenerDepartureEnded)) {
    gHostDepartureWord = 1;
    SetEndFlagUnlessMarked();
    return 1;
  }
  if (RootServiceGet() == nullptr) return 1;
  // The first comparison matters when indexes A and B are the same peer: that peer is then handled
  // by the index A rules alone.
  if (peer != indexA && peer == GetLibraryIndexB(state)) {
    if (code == kListenerDepartureLeft) {
      SetUserRecordStatusWord(kSessionEndFlag, 1);
      return 1;
    }
    if (code == kListenerDepartureIndexB) {
      gIndexBDepartureWord = 1;
      SetUserRecordStatusWord(kSessionEndFlag, 1);
      return 1;
    }
    // Other codes from index B depend on the mark. With code 0x2000000B and the mark 0, the end
    // flag is raised and the lobby is not told; with the mark 1, the flag is untouched and the
    // lobby handles it as an ordinary departure.
    if (GetUserRecordStatusWord(kSessionFlagsMark) == 0) {
      SetUserRecordStatusWord(kSessionEndFlag, 1);
      return 1;
    }
  }
  if (OnlineLobby* lobbyObject = GetGlobalContextEntry()) lobbyObject->OnPeerLeft(peer);
  return 1;
}

uint32_t LayerEventListener::OnIdBlock(NameAndId*, OpaqueBlock* block) {
  int32_t user = -1;
  OpaqueBlock* handoff = GetHandoffObject();
  if (handoff != nullptr && block != nullptr) {
    *handoff = *block;
    uint64_t wanted = 0;
    // The id is read big-endian from the first eight bytes of the block: bytes 01 02 03 04 05 06
    // 07 08 give 0x0102030405060708, whatever the machine's byte order.
    for (size_t i = 0; i < sizeof(wanted); ++i) wanted = (wanted << 8) | handoff->bytes[i];
    // Stops at the first of the four local users whose XUID matches. A user whose XUID cannot be
    // read is skipped, and with no match user stays -1.
    for (uint32_t u = 0; u < 4 && user < 0; ++u) {
      uint64_t xuid = 0;
      if (XUserGetXUID(u, &xuid) == 0 && xuid == wanted) user = int32_t(u);
    }
  }
  // Stored even when nothing matched or no block came, so -1 replaces the user of an earlier
  // hand-off, and the hand-off is still marked pending.
  SetHandoffUser(user);
  if (gFrontEndState != nullptr) gFrontEndState->handoffPending = 1;
  gLobbyNoticeSuppressWord = 1;
  return 1;
}

uint32_t LayerEventListener::OnSessionJoined(uint32_t value) {
  if (HasUserRecordTable() == 0) return 1;
  SetUserRecordStatusWord(kInSessionFlag, 1);
  if (OnlineRoot* root = RootServiceGet()) {
    GameSessionDescriptor current;
    // The mask 6 tests bits 1 and 2: a field value of 4 sets the mark, a value of 8 does not.
    // Without either bit the mark keeps its old value; it is not cleared here.
    if (root->ApiCopyUserSessionDescriptor(&current) != 0 && (OnlineGetFieldG(&current) & 6u) != 0)
      SetUserRecordStatusWord(kSessionFlagsMark, 1);
  }
  SetUserRecordStatusWord(kSessionArgument, value);
  return 1;
}

// Undoes the in-session flag and argument of OnSessionJoined but leaves the mark alone; OnNoPeers
// clears that.
uint32_t LayerEventListener::OnJoinInterrupt() {
  SetUserRecordStatusWord(kInSessionFlag, 0);
  SetUserRecordStatusWord(kSessionArgument, 0);
  return 1;
}

uint32_t LayerEventListener::OnNoPeers() {
  SetUserRecordStatusWord(kSessionFlagsMark, 0);
  return 1;
}

uint32_t LayerEventListener::OnJoinApproval(uint32_t* answer) {
  if (answer != nullptr) *answer = 1;
  return 1;
}

uint32_t LayerEventListener::OnGameEndCode(uint32_t peer) {
  if (peer == GetLibraryIndexB(gFrontEndState)) gLobbyAuthorityWord = 1;
  return 1;
}

uint32_t LayerEventListener::OnSessionAddressB(SessionAddressRecord* reply) {
  uint32_t index = 0;
  GameSessionDescriptor* entry = ListedDescriptorFor(reply, &index);
  if (entry == nullptr) {
    OnlineLog().debug("online layer: a session reply names no listed session");
    return 0;
  }
  OnlineUserRecord settings;
  // The defaults must be in place first, because a rejected image leaves the settings as they are.
  ResetRecordFromDefaults(&settings);
  // The settings arrive from another machine: only a whole image is taken.
  if (reply->data == nullptr || ReadSettingsImage(reply->data, reply->dataSize, &settings) == 0) {
    if (reply->data != nullptr)
      OnlineLog().warn("online layer: a session reply's settings of {} bytes " LOGLINE_DROPPED,
                       reply->dataSize);
    // The entry is still marked as answered, just without data, so a bad image ends in the same
    // state as OnSessionAddressA.
    MarkListedNoReply(entry);
    return 0;
  }
  // Takes the index rather than the pointer, but both name the same list entry; the reply fields
  // are written after the settings have been filled in.
  FillListedDescriptor(&settings, index);
  entry->ReplyState = 1;
  entry->ReplyHasData = 1;
  entry->ReplyValue = reply->value;
  entry->ReplyRateA = float(reply->firstWord);
  entry->ReplyRateB = float(reply->secondWord);
  return 0;
}

uint32_t LayerEventListener::OnSessionAddressA(SessionAddressRecord* reply) {
  uint32_t index = 0;
  if (GameSessionDescriptor* entry = ListedDescriptorFor(reply, &index)) MarkListedNoReply(entry);
  return 0;
}

uint32_t LayerEventListener::OnPeerReady(uint32_t peer) {
  OnlineLobby* lobbyObject = GetGlobalContextEntry();
  if (lobbyObject == nullptr) return 1;
  // Counted ahead of the filters below, so peers that get no ring message are still in the lobby's
  // count.
  lobbyObject->AddConnectedPeer();
  OnlineRoot* root = RootServiceGet();
  if (root == nullptr || gLobbyNoticeSuppressWord != 0 || peer == GetLibraryIndexA(gFrontEndState)) return 1;
  NameAndId found;
  if (root->ApiUserRecordLookup(peer, &found) == 0 || found.name.data == nullptr) return 1;
  const OnlineString* local = root->ApiGetActiveUserName();
  // The message needs a non-empty local name that differs from the peer's. The local player's own
  // arrival is therefore not announced, and neither is anyone's while the local name is missing.
  if (local != nullptr && local->data != nullptr && local->data[0] != 0 &&
      OnlineStringEquals(local, found.name.data) == 0) {
    lobbyObject->AppendRingMessage(found.name.data, 1);
  }
  return 1;
}

uint32_t LayerEventListener::OnGameMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                           uint32_t length) {
  // Both ranges include their end values. A type outside both is dropped, and the result is 0
  // either way.
  if (type >= lobby_wire::kFirstLobbyId && type <= lobby_wire::kLastLobbyId) {
    RouteLobbyMessage(sender, type, data, length);
  } else if (type >= match_data::kFirstMatchId && type <= match_data::kLastMatchId) {
    RouteMatchMessage(sender, type, data, length);
  }
  return 0;
}

void AllocateLayerEventListener() { gLayerEventListener = NewHeapObject<LayerEventListener>(); }

// Answers 1 only when this call made the listener; 0 covers both an existing listener and a failed
// allocation.
uint32_t CreateLayerEventListener() {
  if (gLayerEventListener != nullptr) return 0;
  // Must be in scope before the allocation so that the listener comes from the online heap
  // category.
  ScopedThreadHeap heap(frontend_data::kOnlineHeapCategory);
  AllocateLayerEventListener();
  return gLayerEventListener != nullptr ? 1 : 0;
}

uint32_t DeleteLayerEventListener() {
  if (gLayerEventListener == nullptr) return 0;
  DeleteHeapObject(gLayerEventListener, 1);
  // Clearing the pointer makes a second delete answer 0 and lets CreateLayerEventListener build a
  // new listener.
  gLayerEventListener = nullptr;
  return 1;
}
