// The front end's single session for working on one stored player record:
// it owns the record screen of the current record set, a working copy of
// one player record, a text verification request and a status mark, and
// runs the flow that waits for the screen's entry, asks the online layer
// about the chosen record, loads it, has its name verified (a rejected name
// becomes the default name), hands the full player entry to the online
// layer and waits for the entry to be released again.
#pragma once

#include <cstdint>

#include "engine/records/record_layouts.h"

class BusyIndicator;
class RecordScreen;
class TextVerifyRequest;
struct OnlineRecord;

class PlayerRecordSession {
 public:
  // InitPlayerRecordSession.
  PlayerRecordSession();
  // DestroyPlayerRecordSession.
  virtual ~PlayerRecordSession();
  PlayerRecordSession(const PlayerRecordSession&) = delete;
  PlayerRecordSession& operator=(const PlayerRecordSession&) = delete;

  // The session states.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kScreenOpen = 1;
  static constexpr int32_t kWaitEntryDone = 2;
  static constexpr int32_t kStartQuery = 3;
  static constexpr int32_t kPollQuery = 4;
  static constexpr int32_t kLoadRecord = 5;
  static constexpr int32_t kStartNameCheck = 6;
  static constexpr int32_t kFinishNameCheck = 7;
  static constexpr int32_t kSubmitRecord = 8;
  static constexpr int32_t kPollSubmit = 9;
  static constexpr int32_t kWaitEntryReset = 10;
  static constexpr int32_t kScreenEnded = 11;

  BusyIndicator* statusMark = nullptr;
  RecordScreen* screen = nullptr;
  PlayerRecord workingRecord;
  int32_t state = kIdle;
  int32_t entryId = 0;
  int32_t skipOnlineFlow = 0;
  int32_t nameReplaced = 0;
  int32_t verificationStarted = 0;
  TextVerifyRequest* verificationRequest = nullptr;
};

// The session pointer the mode set-up keeps.
extern PlayerRecordSession* gPlayerRecordSession;
// Creates the session (on the current heap) when there is none.
void EnsurePlayerRecordSession();
// Deletes it and clears the pointer.
void DestroyPlayerRecordSession();
// How the session the online screens make for the mode goes (its maker
// sets it); the online menu sequence's end calls it, as it deletes the
// command object. Null while no session was made.
extern void (*gOnlineModeRecordSessionRelease)();

// Replaces the record screen by a new one for the entry (state 1).
void CreateSessionRecordScreen(PlayerRecordSession* session, int32_t entryId, int32_t skipOnlineFlow,
                               int32_t mode, int32_t itemValue);
// The per-frame step of the session's flow.
void UpdatePlayerRecordSession(PlayerRecordSession* session);

int32_t SessionIsWaitingEntryReset(const PlayerRecordSession* session);
int32_t SessionIsScreenEnded(const PlayerRecordSession* session);
int32_t IsSessionScreenClosed(const PlayerRecordSession* session);
void AcceptSessionScreen(PlayerRecordSession* session);
void SessionRequestQuery(PlayerRecordSession* session);
void SessionReloadScreen(PlayerRecordSession* session);
void SessionSelectEntry(PlayerRecordSession* session);
// The record screen ended without a record takes its back-out back: its
// entry chooses again and the session waits for it (state WaitEntryDone).
// Nothing unless the session is in ScreenEnded.
void SessionTakeBackOut(PlayerRecordSession* session);

int32_t SessionCloseScreenIfDone(PlayerRecordSession* session);
int32_t SessionScreenEntry(PlayerRecordSession* session);
int32_t SessionEntryReady(PlayerRecordSession* session);
int32_t SessionScreenQuery(PlayerRecordSession* session);
void SessionScreenActionB(PlayerRecordSession* session);
void SessionScreenActionA(PlayerRecordSession* session);
void SessionNotifyEntryA(PlayerRecordSession* session);
void SessionNotifyEntryB(PlayerRecordSession* session);
void SessionResetScreenDetail(PlayerRecordSession* session);
int32_t SessionScreenDetailValue(PlayerRecordSession* session);
void SessionClearScreenListMark(PlayerRecordSession* session, int32_t item);
void SessionUpdateScreenItem(PlayerRecordSession* session, int32_t item, int32_t flag);
void SessionShowUserRecord(PlayerRecordSession* session, int32_t user);
void SessionTogglePanelCaption(PlayerRecordSession* session);
void SessionSetPanelValue(PlayerRecordSession* session, int32_t value);
void SessionSetPanelItemFlagA(PlayerRecordSession* session, int32_t item, int32_t flag);
void SessionSetPanelItemFlagB(PlayerRecordSession* session, int32_t item, int32_t flag);
// The panel's text slot (the side's own name) becomes the text and shows.
void SessionClearPanelText(PlayerRecordSession* session, int32_t slot, const char* text);
// The panel's side filled from the user's player record image, its values
// read for the context id.
void SessionRefreshPanel(PlayerRecordSession* session, int32_t user, int32_t context, const uint8_t* record);
void SessionSetPanelItemWord(PlayerRecordSession* session, int32_t item, int32_t value);
void SessionShowPanelStats(PlayerRecordSession* session, int32_t which, const OnlineRecord* first,
                           const OnlineRecord* second);
void SessionActivatePanelItem(PlayerRecordSession* session, int32_t item);
int32_t SessionRequestPersistentRecord(PlayerRecordSession* session);
