// The game's layer over the online library as match control and the online
// front end call it: the active user handed to the online root, the layer's
// words reset, the online session object made and freed, the statistics
// access of the active user, and the session descriptor reset (which only
// counts its resets; the statistics access answers a word tests set, 1
// while the root exists). The online root is the online layer
// (online/frontend/online_layer.h); without it the calls do nothing and answer 0.
#pragma once

#include <cstdint>

// When the online library runs, its user manager takes userIndex as its
// active user index; the entry's answer, 0 (also without the library). The
// first argument is not read.
int32_t ForwardByteToRootEntry(int32_t ignored, int32_t userIndex);
// The active user the online root was given (-1 while none).
int32_t OnlineRootActiveUser();
// Clears the layer's three words and tells the front-end state object.
void ResetOnlineLayerWords();
// How often the words were reset (tests read it).
uint32_t OnlineLayerWordResets();
struct OnlineMatchSession;
// Makes the online match session on heap 7 (the one that exists when it
// does); null when the allocation fails.
OnlineMatchSession* CreateOnlineSessionObject();
// Frees the object CreateOnlineSessionObject made and clears its global.
void FreeOnlineSessionObject();
// The session's side object: the two values it was made for.
struct OnlineSideObject {
  int32_t first = 0;
  int32_t second = 0;
};
// Null while there is none.
extern OnlineSideObject* gOnlineSideObject;
// When no side object exists: makes one on the online table's heap for
// (a, b) and answers its initialisation result (1); 0 when one exists or
// the allocation failed. The free deletes the object the call made.
int32_t CreateOnlineSideObject(int32_t a, int32_t b);
void FreeOnlineSideObject();
// Non-zero when the active user's record allows the online statistics
// (scripted by tests; 1 while the root exists).
int32_t HasOnlineStatsAccess();
void SetOnlineStatsAccessForTests(int32_t access);
// Resets the session object's descriptor from the game statics (counted).
void ResetSessionDescriptor(OnlineMatchSession* session);
uint32_t SessionDescriptorResets();

// 1 when any of the user record table's per-user words is 1 (busy); 0
// without the table.
int32_t AnyUserRecordBusy();
// The user record table's flag word `index`; 0 without the table or for an
// index outside its run. The first argument is not read.
int32_t QueryUserRecordWord(int32_t ignored, int32_t index);
// Asks the online root for the entry: non-zero when it took the request;
// 0 without the online layer. The first argument is not read.
int32_t RequestOnlineEntry(int32_t ignored, int32_t entry);
// `UserTableQueryThunk` (the per-user words of the front-end state object)
// is in online/front_end_state.h.
