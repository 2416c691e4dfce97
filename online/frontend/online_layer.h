// The game's online layer: created at boot, it starts the online library
// once the console reports a network link, pumps it every frame, and stops
// and tears it down when the frame loop ends. The front-end online state
// word (FrontEndState::stateWord) drives the library; the layer's own
// state word follows it.
#pragma once

#include <cstdint>

#include "online/frontend/online_frontend_data.h"

struct FrontEndState;
struct OperationRecord;
class FrameworkHeap;

struct OnlineLayer {
  uint32_t state = kLayerFinished;
  // 0 not yet seen, 1 the active user was seen signed in online, 2 lost.
  uint32_t signinWatch = 0;
  // 1 once the active user index was valid (latched).
  uint32_t userSeen = 0;
  // 1 once the active user's online sign-in was lost while watched
  // (latched until ResetOnlineLayerWords).
  uint32_t error = 0;
};

// Null while absent.
extern OnlineLayer* gOnlineLayer;

// Boot: the layer, the online heap and the FrontEndState on heap 7; a second
// call changes nothing.
void OnlineLayerCreate();
// 1 when the FrontEndState was created by this call (the context holder is
// a global that always exists).
uint32_t OnlineLayerCreateParts(OnlineLayer* layer);
// 0 without a layer; else 1. With `full` the layer, its heap and its parts
// go; without, only the library stops.
uint32_t OnlineLayerDestroy(uint32_t full);
uint32_t CreateOnlineHeap(uint32_t tag, uint32_t size, uint32_t category);
void DestroyOnlineHeap(uint32_t tag);
// The FrontEndState (with its user record table and its frame handler),
// once; 1 when created now.
uint32_t CreateFrontEndState();
// The object on the thread's heap, its pointer in the global (null when the
// allocation failed).
void AllocateFrontEndState();
// The layer on the thread's heap, its pointer in the global (null when the
// allocation failed).
void AllocateOnlineLayer();

// The FrontEndState's per-frame run on the game thread.
void FrontEndStateFrame(FrontEndState* state);
// Starts the library (online state 2); always leaves online state 3.
void OnlineServicesStart(FrontEndState* state);
// Between frames: the library's update, then the online state's step.
void OnlineServicesTick(FrontEndState* state);
// Online state 5: the stop request, then state 6.
void BeginOnlineStop(FrontEndState* state);
// Online state 3: settles the start once the library finished it (4 on
// success; a failure stays 3).
void ConfirmOnlineStart(FrontEndState* state);
// Online state 6: settles the stop once finished (state 0).
void ConfirmOnlineStop(FrontEndState* state);
// Tears down the user record table, the library and the FrontEndState.
uint32_t OnlineServicesStop();

// Between frames (and from PollOnlineLayerIdle).
void OnlineLayerUpdate(OnlineLayer* layer);
// 1 when there is no layer (nothing to wait for) or, after one update, its
// state is 0.
uint32_t PollOnlineLayerIdle();
// After the frame loop: starts the stop. Online, the stop request runs; with
// the library not started (states 0-2) or its start failed, the layer ends
// at once; a start still running settles first, then stops. 1 when the
// layer now stops.
uint32_t OnlineStatePump();
uint32_t RequestOnlineStop();
uint32_t IsOnlineStateRunning();
uint32_t IsOnlineStateIdle(uint32_t tick);

uint32_t IsOnlineLayerRunning();
uint32_t IsLayerErrorSet(const OnlineLayer* layer);
void ResetOnlineLayerWords();
void EmptyLayerHook();
void WatchActiveUserSignin(OnlineLayer* layer);
void LatchSigninLost(OnlineLayer* layer);
// The game root part's sign-in suppress word (kept here until the game root
// carries it): while set the layer does not latch its sign-in error; the
// layer clears it when it becomes active.
extern uint32_t gSigninSuppressWord;
// 1 while the layer exists.
uint32_t OnlineLayerPresent();
// The callers' names for the layer's latched error: the front-end screens
// read it as the layer's active word (non-zero once the active user's online
// sign-in was lost while the layer watched it: they show the online failure
// notice and leave the session), others as the layer aborted. A layer that
// merely runs (state 2) is neither.

// User request slots (of the user record table): one request per user.
// 1 while user u's slot is pending.
uint32_t IsUserSlotBusy(uint32_t user);
// Records the handle as user u's request, pending; 1, or 0 without a table
// or for a user outside 0..4.
uint32_t BeginUserSlot(uint32_t user, const OperationRecord& handle);
// Settles user u's pending slot once the library finished the request: 1
// succeeded, 0 failed or not finished (state 2 or 3 recorded when settled).
uint32_t FinishUserRequest(uint32_t user);
// The slot's state word; kUserSlotIdle without a table.
uint32_t GetUserSlotState(uint32_t user);
uint32_t GetUserSlotResultWord(uint32_t user);
void SetUserSlotResultWord(uint32_t user, uint32_t result);
// The slot's handle (a copy); zero words without a table.
OperationRecord GetUserRequestHandle(uint32_t user);

// The heap registered for the game's online heap 0 (null while absent).
FrameworkHeap* GetOnlineFrameworkHeap();
