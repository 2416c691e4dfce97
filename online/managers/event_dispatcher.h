// OnlineEventDispatcher: delivers the library's events to listeners. List A
// holds the library's message listeners (the notification manager and the
// session peer manager: peer errors and received service messages), list B
// the library's event listeners, list C the game's listeners. Each event
// calls the matching operation of the listeners in list order and stops at
// the first that reports it handled; events of lists B and C reach the game
// only when no library listener handled them.
#pragma once

#include <cstdint>

#include "online/online_list.h"

class NameAndId;
class OpaqueBlock;
class SessionAddressRecord;
class SessionDescriptor;

// List A's interface (the message listeners).
class PeerMessageListener {
 public:
  virtual ~PeerMessageListener() = default;
  // Slot 1: a peer failed or left (peer index, event code).
  virtual uint32_t OnPeerError(uint32_t /*peer*/, uint32_t /*code*/) { return 0; }
  // Slot 2: a received service message (sender, type, payload, length).
  virtual uint32_t OnServiceMessage(uint32_t /*sender*/, uint32_t /*type*/, const uint8_t* /*data*/,
                                    uint32_t /*length*/) {
    return 0;
  }
};

// Lists B and C's interface (the library's and the game's event listeners).
// Every slot answers non-zero when it handled the event. Slots 13 and 15 are
// never called.
class OnlineEventListener {
 public:
  virtual ~OnlineEventListener() = default;
  virtual uint32_t OnModeEvent(uint32_t /*code*/, uint32_t /*subCode*/) { return 0; }  // 1
  virtual uint32_t OnResultEvent(uint32_t /*code*/) { return 0; }                      // 2
  // 3: a join request (join data, byte count); refuse by writing 0 to the
  // verdict word, a reason through the reason address.
  virtual uint32_t OnJoinRequestEvent(const uint8_t* /*data*/, uint32_t /*count*/, uint32_t* /*verdict*/,
                                      uint32_t* /*reason*/) {
    return 0;
  }
  virtual uint32_t OnPeerReady(uint32_t /*peer*/) { return 0; }  // 4 (the game: a peer joined)
  virtual uint32_t OnPeerLeftEvent(uint32_t /*peer*/, uint32_t /*code*/) { return 0; }                   // 5
  virtual uint32_t OnIdBlock(NameAndId* /*id*/, OpaqueBlock* /*block*/) { return 0; }                    // 6
  virtual uint32_t OnGameStarted(uint32_t /*a*/, const uint8_t* /*data*/, uint32_t /*c*/) { return 0; }  // 7
  virtual uint32_t OnGameStartedWithResult(uint32_t /*a*/, const uint8_t* /*data*/, uint32_t /*c*/) {
    return 0;
  }  // 8
  virtual uint32_t OnGameStartedWithRecord(uint32_t /*a*/, const uint8_t* /*data*/, uint32_t /*c*/) {
    return 0;
  }                                                                                   // 9
  virtual uint32_t OnJoinInterrupt() { return 0; }                                    // 10
  virtual uint32_t OnGameEndCode(uint32_t /*value*/) { return 0; }                    // 11
  virtual uint32_t OnProbeResume(uint32_t /*resultWord*/) { return 0; }               // 12
  virtual uint32_t OnUnusedSlotA() { return 0; }                                      // 13
  virtual uint32_t OnSessionResultEvent(uint32_t /*resultWord*/) { return 0; }        // 14
  virtual uint32_t OnUnusedSlotB() { return 0; }                                      // 15
  virtual uint32_t OnPeerRemoved(uint32_t /*peer*/, uint32_t /*code*/) { return 0; }  // 16
  virtual uint32_t OnJoinApproval(uint32_t* /*approve*/) { return 0; }                // 17
  virtual uint32_t OnRemotePeerReady(uint32_t /*value*/) { return 0; }                // 18
  virtual uint32_t OnSessionJoined(uint32_t /*value*/) { return 0; }                  // 19
  virtual uint32_t OnStartStop(uint32_t /*flag*/) { return 0; }                       // 20
  virtual uint32_t OnNoPeers() { return 0; }                                          // 21
  virtual uint32_t OnSessionAddressB(SessionAddressRecord* /*record*/) { return 0; }  // 22
  virtual uint32_t OnSessionAddressA(SessionAddressRecord* /*record*/) { return 0; }  // 23
  virtual uint32_t OnGameMessage(uint32_t /*sender*/, uint32_t /*type*/, const uint8_t* /*data*/,
                                 uint32_t /*length*/) {  // 24
    return 0;
  }
  // A session description this console now hands out as the session's.
  virtual uint32_t OnSessionDescription(SessionDescriptor* /*session*/) { return 0; }  // 25
};

using PeerMessageListenerList = OnlineList<PeerMessageListener*>;
using EventListenerList = OnlineList<OnlineEventListener*>;

class OnlineEventDispatcher {
 public:
  OnlineEventDispatcher();
  OnlineEventDispatcher(const OnlineEventDispatcher&) = delete;
  OnlineEventDispatcher& operator=(const OnlineEventDispatcher&) = delete;
  virtual ~OnlineEventDispatcher();  // every node of A, B, C destroyed

  // Dispatch operations, in slot order 1..21.
  virtual uint32_t RaiseModeEvent(uint32_t code, uint32_t subCode);
  virtual uint32_t RaiseResultEvent(uint32_t code);
  // Answers the verdict word: 1 unless a listener wrote to it.
  virtual uint32_t RaiseJoinRequestEvent(const uint8_t* data, uint32_t count, uint32_t* reason);
  virtual uint32_t RaisePeerReadyEvent(uint32_t peer);
  virtual uint32_t RaisePeerErrorEvent(uint32_t peer, uint32_t code);  // list A
  virtual uint32_t RaisePeerLeftEvent(uint32_t peer, uint32_t code);
  virtual uint32_t RaiseIdBlockEvent(NameAndId* id, OpaqueBlock* block);
  // Slot 8: the fourth value 0 calls listener slot 7, else the fifth 0 slot 8,
  // else slot 9, with the first three values (the second is the address of
  // the event's data: a host pointer, not a 32-bit word).
  virtual uint32_t RaiseNoticeEvent(uint32_t a, const uint8_t* data, uint32_t c, uint32_t d, uint32_t e);
  // Slot 9: a second value 0 calls listener slot 10, else slot 11 with the
  // first.
  virtual uint32_t RaiseValueNoticeEvent(uint32_t value, uint32_t select);
  virtual uint32_t RaiseProbeResumeEvent(uint32_t resultWord);
  virtual uint32_t RaiseSessionResultEvent(uint32_t resultWord);
  virtual uint32_t RaisePeerRemovedEvent(uint32_t peer, uint32_t code);
  virtual uint32_t AskJoinApproval(uint32_t* approve);
  virtual uint32_t RaiseRemotePeerReadyEvent(uint32_t value);
  virtual uint32_t RaiseSessionJoinedEvent(uint32_t value);
  virtual uint32_t RaiseStartStopEvent(uint32_t flag);
  virtual uint32_t RaiseNoPeersEvent();
  virtual uint32_t RaiseSessionAddressEventB(SessionAddressRecord* record);
  virtual uint32_t RaiseSessionAddressEventA(SessionAddressRecord* record);
  virtual uint32_t DispatchServiceMessage(uint32_t sender, uint32_t type, const uint8_t* data,
                                          uint32_t length);  // list A
  virtual uint32_t DispatchGameMessage(uint32_t sender, uint32_t type, const uint8_t* data, uint32_t length);
  // The notification for a session description (lists B then C).
  uint32_t RaiseSessionDescriptionEvent(SessionDescriptor* session);

  PeerMessageListenerList listA{1, nullptr, nullptr, 0};
  EventListenerList listB{1, nullptr, nullptr, 0};
  EventListenerList listC{1, nullptr, nullptr, 0};
};

// Tells the listeners that the mode flag changed to the value (their
// start/stop slot, as a member's 22/23 notice does).
inline uint32_t NotifyModeFlag(OnlineEventDispatcher* dispatcher, uint32_t value) {
  return dispatcher->RaiseStartStopEvent(value);
}

OnlineEventDispatcher* GetOnlineEventDispatcher();
OnlineEventDispatcher* CreateOnlineEventDispatcher();
void DestroyOnlineEventDispatcher();

// Registration: add keeps one node per listener; remove answers 1 when a
// node was removed.
void AddEventListenerA(OnlineEventDispatcher* dispatcher, PeerMessageListener* listener);
void AddEventListenerB(OnlineEventDispatcher* dispatcher, OnlineEventListener* listener);
void AddEventListenerC(OnlineEventDispatcher* dispatcher, OnlineEventListener* listener);
uint32_t RemoveEventListenerA(OnlineEventDispatcher* dispatcher, PeerMessageListener* listener);
uint32_t RemoveEventListenerB(OnlineEventDispatcher* dispatcher, OnlineEventListener* listener);
uint32_t RemoveEventListenerC(OnlineEventDispatcher* dispatcher, OnlineEventListener* listener);
// 1 while the listener is in the list (a registration whose node could not
// be allocated leaves it out).
uint32_t HasEventListenerA(const OnlineEventDispatcher* dispatcher, const PeerMessageListener* listener);
uint32_t HasEventListenerB(const OnlineEventDispatcher* dispatcher, const OnlineEventListener* listener);
