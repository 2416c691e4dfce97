/*
 * Runs one participant's record screen and the online chain behind it: a query, the loading of the
 * player record, a check of its name and its submission together with a slot block.
 * CreateSessionRecordScreen puts up the screen, and UpdatePlayerRecordSession runs at most one
 * step per call; a step either moves the state on or leaves it, so that the next call tries again.
 * The other session functions pass requests to the screen or its panel, and some set the state
 * from outside the chain. One session is kept in gPlayerRecordSession.
 */
#include "screens/frontend/player_record_session.h"

#include <cstring>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/core/thread_heap.h"
#include "engine/game_root.h"
#include "engine/records/id_records.h"
#include "engine/records/player_record_store.h"
#include "engine/records/player_records.h"
#include "engine/records/state_records.h"
#include "engine/slots/category_ids.h"
#include "engine/text/record_locator.h"
#include "online/online_user_records.h"
#include "online/per_user_online_table.h"
#include "screens/fighters/fighter_slot_controller.h"
#include "screens/frontend/busy_indicator.h"
#include "screens/frontend/frontend_data.h"
#include "screens/frontend/text_verify_request.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/record_screen/record_screen.h"
#include "screens/records/persistent_records.h"
#include "screens/services/entry_record_table.h"

namespace fd = frontend_data;

PlayerRecordSession* gPlayerRecordSession = nullptr;

namespace {

using Session = PlayerRecordSession;

int32_t SessionActiveUser() {
  const GameRoot* root = GetGameRoot();
  // The -1 for a missing game root is not a usable index; StepStartQuery tests the range before it
  // indexes with this value.
  return root != nullptr ? int32_t(root->head.words[RootHeadWord::kActiveUser]) : -1;
}

// The first word of the entry's sub-record of the working persistent
// record: the record id the flow works on (0 without a record block).
int32_t SessionRecordId(const Session* s) {
  PersistentRecordBlock* block = gWorkingRecordBlock;
  // The entry id is checked before the sub-record lookup. Because every failure answers 0, a
  // caller cannot tell a missing record from one whose id is 0.
  if (block == nullptr || s->entryId < 0 || s->entryId >= kPersistentParticipants) return 0;
  const PersistentSubRecord* sub = GetCurrentSubRecord(block, s->entryId);
  return sub != nullptr ? sub->id : 0;
}

// A player record followed by one word.
struct LocalPlayerEntry {
  PlayerRecord record;
  uint32_t trailingWord;
};

void ResetPlayerEntryBuffer(LocalPlayerEntry* entry) {
  ResetSlotTable(entry->record.data() + PlayerRecordLayout::kSlotEntries);
  ResetPlayerRecord(entry->record.data());
  // The clear comes last, so the record bytes end up zero whatever the two resets above wrote into
  // them.
  std::memset(entry->record.data(), 0, PlayerRecordLayout::kSize);
  entry->trailingWord = 0;
}

// The record screen ended without a choice: its participant backed out, so
// its choosing phase stopped on the return ending. (Its state word stays
// that of its run: only its phase tells a back-out.)
bool RecordScreenBackedOut(const RecordScreen* screen) {
  return screen != nullptr && screen->phase == kRecordScreenReturnEnding;
}

void StepWaitEntryDone(Session* s) {
  // Done is tested before the back-out, so an entry that is done goes on even if the screen is
  // already in its return ending.
  if (RecordScreenEntryDone(s->screen, s->entryId) != 0) {
    if (s->screen != nullptr) RecordScreenEntryNotifyA(s->screen, s->entryId);
    // With the online flow skipped, the session goes straight to waiting for the done mark to
    // clear; otherwise the chain starts with the query.
    s->state = s->skipOnlineFlow != 0 ? Session::kWaitEntryReset : Session::kStartQuery;
  } else if (RecordScreenBackedOut(s->screen)) {
    s->state = Session::kScreenEnded;
  }
}

void StepStartQuery(Session* s) {
  RequestHmclState(1);
  const int32_t u = SessionActiveUser();
  const uint8_t* statics = GetRecordStoreStatics();
  // The second word stays 0 without the statics or with a user outside 0 to 3. Otherwise it is the
  // user's byte with its sign kept, so a stored 0xFF is sent as -1.
  int32_t params[2] = {SessionRecordId(s), 0};
  if (statics != nullptr && u >= 0 && u < 4)
    params[1] = int32_t(int8_t(statics[fd::kQueryUserBytes + size_t(u)]));
  // A query that cannot begin leaves the state as it is, and the next update runs this whole step
  // again. The busy indicator therefore appears only once a query is under way.
  if (BeginOnlineRecordQuery(GetGlobalContextEntry(), params) == 0) return;
  ShowBusyIndicator(s->statusMark);
  s->state = Session::kPollQuery;
}

void StepPollQuery(Session* s) {
  const OnlineLobby* table = GetGlobalContextEntry();
  if (IsOnlineOpDone(table, kOnlineOpRecordQuery) == 0) return;
  const int32_t result = GetOnlineOpResult(table, kOnlineOpRecordQuery);
  // Result 1 goes on with the busy indicator still up; StepPollSubmit hides it at the end of the
  // chain. Result 2 hides it here and ends the flow. Any other result changes nothing and is
  // looked at again on the next update.
  if (result == 1) {
    s->state = Session::kLoadRecord;
  } else if (result == 2) {
    HideBusyIndicator(s->statusMark);
    s->state = Session::kIdle;
  }
}

void StepLoadRecord(Session* s) {
  const int32_t id = SessionRecordId(s);
  std::memset(s->workingRecord.data(), 0, PlayerRecordLayout::kSize);
  LocalPlayerEntry entry;
  ResetPlayerEntryBuffer(&entry);
  FillPlayerRecordFromId(entry.record.data(), id);
  // The record is built in the local entry and just its kSize bytes are taken over; the trailing
  // word stays behind.
  std::memcpy(s->workingRecord.data(), entry.record.data(), PlayerRecordLayout::kSize);
  s->state = Session::kStartNameCheck;
}

void StepStartNameCheck(Session* s) {
  s->nameReplaced = 0;
  // The mark is raised here but not lowered when the start fails; StepFinishNameCheck lowers it
  // after ending a request. The state advances in both cases, and that step tells them apart by
  // this mark.
  if (StartTextVerify(s->verificationRequest, GetRecordNameField(s->workingRecord.data())) != 0)
    s->verificationStarted = 1;
  s->state = Session::kFinishNameCheck;
}

void ReplaceRejectedName(Session* s) {
  const RecordLocator* locator = gRecordLocator;
  const char* text =
      locator != nullptr ? const_cast<RecordLocator*>(locator)->TextById(fd::kDefaultNameTextId) : "";
  // The replacement goes into the working record alone, which is what StepSubmitRecord sends; the
  // player's stored data is not written here. Without a locator the name becomes empty.
  SetRecordName(s->workingRecord.data(), text);
  s->nameReplaced = 1;
}

void StepFinishNameCheck(Session* s) {
  // A check that never started would hold the flow here for ever: the name
  // counts as not verified.
  if (s->verificationStarted == 0) {
    ReplaceRejectedName(s);
    s->state = Session::kSubmitRecord;
    return;
  }
  if (IsTextVerifyFinished(s->verificationRequest) == 0) return;
  // The verdict is read before the request is ended, and the mark is cleared after that so the
  // next check starts from 0.
  if (TextVerifyPassed(s->verificationRequest) == 0) ReplaceRejectedName(s);
  EndTextVerify(s->verificationRequest);
  s->verificationStarted = 0;
  s->state = Session::kSubmitRecord;
}

// The entry's slot block is what the other console rebuilds the player's
// block from: ten slot records, then the 100-byte record at +1000.
static_assert(size_t(kOnlinePlayerEntryBytes) == PlayerRecordLayout::kSize + kPlayerSlotBlockBytes);
// FillEntrySlotBlock copies by these sizes without a bounds test, so a layout change that breaks
// the fit has to stop the build here.
static_assert(kPlayerSlotBlockState == StateItemTableLayout::kItemCount * ItemRecordLayout::kSize);
static_assert(kPlayerSlotBlockBytes - kPlayerSlotBlockState == PlayerStateRecordLayout::kDetailEntrySize);

// The player's stored set lends the entry its slot block: the ten item
// records of its table, then its extra item record.
void FillEntrySlotBlock(uint8_t* block, const uint8_t* storedSet) {
  // The item table sits inside the expanded record of the stored set, hence the two offsets added
  // together. Source and block are then walked with the same record stride.
  const uint8_t* items = storedSet + PlayerStateRecordLayout::kExpandedRecord + StateItemTableLayout::kItems;
  for (size_t k = 0; k < StateItemTableLayout::kItemCount; ++k)
    CopySlotRecord(ItemRecordAt(block, k), ItemRecordAt(items, k));
  std::memcpy(block + kPlayerSlotBlockState, storedSet + PlayerStateRecordLayout::kDetailEntry,
              PlayerStateRecordLayout::kDetailEntrySize);
}

void StepSubmitRecord(Session* s) {
  // The player entry: the record, then its slot block, which stays zero
  // for a record id that names no player record.
  uint8_t entry[kOnlinePlayerEntryBytes] = {};
  std::memcpy(entry, s->workingRecord.data(), PlayerRecordLayout::kSize);
  const int32_t id = SessionRecordId(s);
  // The id is checked before it is used to look up saved data; if either the check or the lookup
  // fails, the slot block goes out as zeros.
  if (IsValidCategory(id) != 0) {
    if (const uint8_t* storedSet = GetPlayerSavedData(id))
      FillEntrySlotBlock(entry + PlayerRecordLayout::kSize, storedSet);
  }
  // When the submission cannot begin, the state stays, and the next update rebuilds the entry from
  // the working record and tries again.
  if (BeginOnlineRecordSubmit(GetGlobalContextEntry(), entry) == 0) return;
  const uint8_t* block = entry + PlayerRecordLayout::kSize;
  // The item ids are stored high byte first, so the bytes 0x01 0x2C are logged as 0x012c.
  EngineLog().debug(
      LOGLINE_PLAYER_RECORD_SUBMITTED({}) "first slot record {:#06x} (category byte {}), extra "
      "record "
      "{:#06x}",
      id, LoadBE16(block + ItemRecordLayout::kItemId), block[ItemRecordLayout::kCategory],
      LoadBE16(block + kPlayerSlotBlockState + ItemRecordLayout::kItemId));
  s->state = Session::kPollSubmit;
}

void StepPollSubmit(Session* s) {
  const OnlineLobby* table = GetGlobalContextEntry();
  // Only a finished submission with result 1 gets past this test; in every other case the state is
  // kept and the next update looks again.
  if (IsOnlineOpDone(table, kOnlineOpRecordSubmit) == 0 ||
      GetOnlineOpResult(table, kOnlineOpRecordSubmit) != 1)
    return;
  if (s->screen != nullptr) RecordScreenEntryNotifyB(s->screen, s->entryId);
  HideBusyIndicator(s->statusMark);
  s->state = Session::kWaitEntryReset;
}

void StepWaitEntryReset(Session* s) {
  // This closes the loop: once the entry no longer reads as done, the session waits for the next
  // completion on the same screen. Going back sooner would let StepWaitEntryDone take the same
  // done mark a second time.
  if (RecordScreenEntryDone(s->screen, s->entryId) == 0) s->state = Session::kWaitEntryDone;
}

}  // namespace

PlayerRecordSession::PlayerRecordSession() {
  ResetSlotTable(workingRecord.data() + PlayerRecordLayout::kSlotEntries);
  ResetPlayerRecord(workingRecord.data());
  // The heap choice holds until the constructor returns, so it also covers the status mark, which
  // is made without a heap index of its own.
  ScopedThreadHeap heap(LastHeapIndex());
  if (GetFighterSlotController() == nullptr)
    CreateFighterSlotController(fd::kSessionPersistentGroup, int32_t(LastHeapIndex()), 0);
  // As in ResetPlayerEntryBuffer, the clear follows the resets, so a new session starts with an
  // all-zero working record.
  std::memset(workingRecord.data(), 0, PlayerRecordLayout::kSize);
  verificationRequest = NewHeapObject<TextVerifyRequest>(fd::kSessionRequestGroup, int32_t(LastHeapIndex()));
  statusMark = NewHeapObject<BusyIndicator>();
}

PlayerRecordSession::~PlayerRecordSession() {
  // The screen goes first because it works with the persistent records that the slot controller
  // below holds.
  if (screen != nullptr) DeleteHeapObject(screen, 1);
  screen = nullptr;
  // The controller is destroyed even if the constructor found it already made, so nothing may rely
  // on it beyond the session's end.
  if (GetFighterSlotController() != nullptr) DestroyFighterSlotController();
  if (verificationRequest != nullptr) DeleteHeapObject(verificationRequest, 1);
  verificationRequest = nullptr;
  if (statusMark != nullptr) DeleteHeapObject(statusMark, 1);
  statusMark = nullptr;
  // Only the session that the global names clears it; destroying any other one leaves the global
  // alone.
  if (gPlayerRecordSession == this) gPlayerRecordSession = nullptr;
}

// Null until EnsurePlayerRecordSession has a session; from then on it points at
// DestroyPlayerRecordSession, which does nothing harmful when called twice, as it tests the global
// first.
void (*gOnlineModeRecordSessionRelease)() = nullptr;

void EnsurePlayerRecordSession() {
  // An existing session is kept with its screen and state. If the allocation fails, the global
  // stays null and the release hook is not set.
  if (gPlayerRecordSession == nullptr) gPlayerRecordSession = NewHeapObject<PlayerRecordSession>();
  // The session belongs to the online mode that made it: the mode's end
  // releases it.
  if (gPlayerRecordSession != nullptr) gOnlineModeRecordSessionRelease = &DestroyPlayerRecordSession;
}

void DestroyPlayerRecordSession() {
  if (gPlayerRecordSession != nullptr) DeleteHeapObject(gPlayerRecordSession, 1);
  gPlayerRecordSession = nullptr;
}

void CreateSessionRecordScreen(PlayerRecordSession* s, int32_t entryId, int32_t skip, int32_t mode,
                               int32_t item) {
  if (s == nullptr) return;
  s->entryId = entryId;
  s->skipOnlineFlow = skip;
  s->nameReplaced = 0;
  ScopedThreadHeap heap(LastHeapIndex());
  // Modes 1 to 3 index the table from 0, so mode 2 takes entry 1; 0, negative modes and those
  // above 3 take the other kind.
  const int32_t kind =
      mode >= 1 && mode <= 3 ? fd::kSessionScreenKinds[mode - 1] : fd::kSessionScreenKindOther;
  RecordScreenParams params{};
  // The position of each word is its meaning to the screen. Words 7 and 8 are the two 512s, which
  // the loop below may replace.
  const int32_t words[kRecordScreenSetupWords] = {1,       SessionActiveUser(),
                                                  entryId, GetModeEntryTitleText(kind),
                                                  99999,   item,
                                                  kind,    512,
                                                  512,     -1,
                                                  -1,      -1,
                                                  -1,      -1};
  std::memcpy(params.words, words, sizeof(words));
  // Stops at the first category from 0 to 6 that is valid and has its id record state set, so at
  // most one word changes. A first hit at 0 sets word 7 to 0, a first hit at 1 sets word 8 to 1,
  // and a first hit at 4 leaves both at 512.
  for (int32_t c = 0; c <= 6; ++c) {
    if (IsValidCategory(c) == 0 || TestIdRecordState(c) == 0) continue;
    if (c == 0) params.words[7] = 0;
    if (c == 1) params.words[8] = 1;
    break;
  }
  // Mended: a lobby that was left released the persistent records while this
  // session lived on (the online mode keeps it for its next lobby), and the
  // record screen waits for them: the next lobby never opened. They come
  // back as the session's own construction makes them.
  if (GetFighterSlotController() == nullptr)
    CreateFighterSlotController(fd::kSessionPersistentGroup, int32_t(LastHeapIndex()), 0);
  // The previous screen is deleted before the next is made, so the session owns no more than one
  // at a time.
  if (s->screen != nullptr) DeleteHeapObject(s->screen, 1);
  s->screen = NewHeapObject<RecordScreen>(params);
  // The update has no step for this state, so the chain rests until SessionReloadScreen,
  // SessionSelectEntry or SessionRequestQuery sets another one.
  s->state = PlayerRecordSession::kScreenOpen;
}

void UpdatePlayerRecordSession(PlayerRecordSession* s) {
  if (s == nullptr) return;
  switch (s->state) {
    case Session::kWaitEntryDone:
      StepWaitEntryDone(s);
      break;
    case Session::kStartQuery:
      StepStartQuery(s);
      break;
    case Session::kPollQuery:
      StepPollQuery(s);
      break;
    case Session::kLoadRecord:
      StepLoadRecord(s);
      break;
    case Session::kStartNameCheck:
      StepStartNameCheck(s);
      break;
    case Session::kFinishNameCheck:
      StepFinishNameCheck(s);
      break;
    case Session::kSubmitRecord:
      StepSubmitRecord(s);
      break;
    case Session::kPollSubmit:
      StepPollSubmit(s);
      break;
    case Session::kWaitEntryReset:
      StepWaitEntryReset(s);
      break;
    // Idle, screen open and screen ended have no step of their own; they last until a call from
    // outside changes the state.
    default:
      break;
  }
}

// Unlike UpdatePlayerRecordSession, this function and those after it use the session without a
// null test, so the caller must hold one.
int32_t SessionIsWaitingEntryReset(const PlayerRecordSession* s) {
  return s->state == Session::kWaitEntryReset ? 1 : 0;
}
int32_t SessionIsScreenEnded(const PlayerRecordSession* s) {
  return s->state == Session::kScreenEnded ? 1 : 0;
}

// The operations that need a screen answer as without one when it is
// missing (the callers use them only while a screen is up).
int32_t IsSessionScreenClosed(const PlayerRecordSession* s) {
  // Without a screen the answer is 0, not closed, whereas SessionCloseScreenIfDone and
  // SessionScreenEntry answer 1 in that case.
  return s->screen != nullptr && s->screen->state == 5 ? 1 : 0;
}

// The accept state's handler runs only its closing phases: a screen still up
// (its choices made, waiting for its creator) is accepted, which starts
// them; a screen already closing keeps its phase.
void AcceptSessionScreen(PlayerRecordSession* s) {
  if (s->screen == nullptr) return;
  if (s->screen->HolderQuery() != 0)
    RecordScreenAccept(s->screen);
  else
    s->screen->state = StateObject::kObjectClosingDismissed;
}

void SessionRequestQuery(PlayerRecordSession* s) {
  // The cleared flag outlasts this query: later completions on the same screen also take the
  // online chain, until CreateSessionRecordScreen sets the flag again.
  s->skipOnlineFlow = 0;
  s->state = Session::kStartQuery;
}

void SessionReloadScreen(PlayerRecordSession* s) {
  RecordScreenReload(s->screen);
  s->state = Session::kWaitEntryDone;
}

void SessionSelectEntry(PlayerRecordSession* s) {
  RecordScreenSelectEntry(s->screen, s->entryId);
  s->state = Session::kWaitEntryDone;
}

void SessionTakeBackOut(PlayerRecordSession* s) {
  // Outside the ended state the call does nothing; otherwise it would pull a running query or
  // submission back to waiting for the entry.
  if (s->state != Session::kScreenEnded) return;
  RecordScreenTakeBackOut(s->screen);
  s->state = Session::kWaitEntryDone;
}

// Made to be called repeatedly until it answers 1. While the screen is not finished it answers 0,
// and a screen that still answers HolderQuery gets a notice on each such call.
int32_t SessionCloseScreenIfDone(PlayerRecordSession* s) {
  if (s->screen == nullptr) return 1;
  if (RecordScreenEntry(s->screen) != 0) {
    DeleteHeapObject(s->screen, 1);
    // The pointer is cleared so that neither the destructor nor the next CreateSessionRecordScreen
    // deletes the screen again.
    s->screen = nullptr;
    s->state = Session::kIdle;
    return 1;
  }
  if (s->screen->HolderQuery() != 0) s->screen->HolderNotice();
  return 0;
}

int32_t SessionScreenEntry(PlayerRecordSession* s) {
  return s->screen != nullptr ? int32_t(RecordScreenEntry(s->screen)) : 1;
}

int32_t SessionEntryReady(PlayerRecordSession* s) {
  return s->screen != nullptr ? RecordScreenEntryReady(s->screen, s->entryId) : 0;
}

int32_t SessionScreenQuery(PlayerRecordSession* s) {
  return s->screen != nullptr && s->screen->HolderQuery() != 0 ? 1 : 0;
}

void SessionScreenActionB(PlayerRecordSession* s) {
  if (s->screen != nullptr) s->screen->HolderAction();
}

void SessionScreenActionA(PlayerRecordSession* s) {
  if (s->screen != nullptr) s->screen->HolderNotice();
}

// Sends the notice that StepWaitEntryDone gives for a completed entry, and the next function the
// one StepPollSubmit gives after a submission; neither changes the session's state.
void SessionNotifyEntryA(PlayerRecordSession* s) { RecordScreenEntryNotifyA(s->screen, s->entryId); }
void SessionNotifyEntryB(PlayerRecordSession* s) { RecordScreenEntryNotifyB(s->screen, s->entryId); }
void SessionResetScreenDetail(PlayerRecordSession* s) { RecordScreenResetDetail(s->screen); }
int32_t SessionScreenDetailValue(PlayerRecordSession* s) { return RecordScreenDetailValue(s->screen); }
void SessionClearScreenListMark(PlayerRecordSession* s, int32_t item) {
  RecordScreenClearListMark(s->screen, item);
}

void SessionUpdateScreenItem(PlayerRecordSession* s, int32_t item, int32_t flag) {
  RecordScreenUpdateItem(s->screen, item, flag);
}

void SessionShowUserRecord(PlayerRecordSession* s, int32_t user) {
  if (s->screen == nullptr) return;
  const int16_t value = GetOnlineUserRecordDisplayValue(GetGlobalContextEntry(), user);
  RecordScreenShowUserRecord(s->screen, user, 1, 0, value);
}

void SessionTogglePanelCaption(PlayerRecordSession* s) {
  RecordPanelToggleCaption(RecordScreenPanel(s->screen));
}
void SessionSetPanelValue(PlayerRecordSession* s, int32_t v) {
  RecordPanelSetValue(RecordScreenPanel(s->screen), v);
}

void SessionSetPanelItemFlagA(PlayerRecordSession* s, int32_t item, int32_t flag) {
  RecordPanelSetItemFlagA(RecordScreenPanel(s->screen), item, flag);
}

void SessionSetPanelItemFlagB(PlayerRecordSession* s, int32_t item, int32_t flag) {
  RecordPanelSetItemFlagB(RecordScreenPanel(s->screen), item, flag);
}

void SessionClearPanelText(PlayerRecordSession* s, int32_t slot, const char* text) {
  RecordPanelSetText(RecordScreenPanel(s->screen), slot, text);
}

void SessionRefreshPanel(PlayerRecordSession* s, int32_t user, int32_t context, const uint8_t* record) {
  RecordPanelRefresh(RecordScreenPanel(s->screen), user, context, record);
}

void SessionSetPanelItemWord(PlayerRecordSession* s, int32_t item, int32_t value) {
  RecordPanelSetItemWord(RecordScreenPanel(s->screen), item, value);
}

void SessionShowPanelStats(PlayerRecordSession* s, int32_t which, const OnlineRecord* first,
                           const OnlineRecord* second) {
  RecordSidePanel* panel = RecordScreenPanel(s->screen);
  if (panel == nullptr || first == nullptr || second == nullptr) return;
  // The first record fills places 0 to 2 and the second 3 to 5, both with statistics 2, 3 and 4 in
  // that order. The null test above has to come first because both records are read here.
  const int32_t stats[kRecordPanelStatCount] = {GetRecordStatistic(first, 2),  GetRecordStatistic(first, 3),
                                                GetRecordStatistic(first, 4),  GetRecordStatistic(second, 2),
                                                GetRecordStatistic(second, 3), GetRecordStatistic(second, 4)};
  RecordPanelShowStats(panel, which, stats);
}

// Sets both panel flags, then updates the screen's item and its list mark.
// SessionClearScreenListMark takes back the mark alone, so the flags need their own calls.
void SessionActivatePanelItem(PlayerRecordSession* s, int32_t item) {
  RecordPanelSetItemFlagA(RecordScreenPanel(s->screen), item, 1);
  RecordPanelSetItemFlagB(RecordScreenPanel(s->screen), item, 1);
  if (s->screen != nullptr) RecordScreenUpdateItem(s->screen, item, 1);
  if (s->screen != nullptr) RecordScreenSetListMark(s->screen, item);
}

int32_t SessionRequestPersistentRecord(PlayerRecordSession* s) {
  FighterSlotController* block = GetFighterSlotController();
  // The request goes to the controller, yet it is queued only while the screen has a panel;
  // without either the answer is 0.
  if (block == nullptr || RecordScreenPanel(s->screen) == nullptr) return 0;
  const GameRootPart* part = FindGameRootPart();
  // Any nonzero variant counts as 1, so a variant of 3 gives 1, and a missing part gives 0. The
  // result selects both the user whose word A is requested and the place it is queued for.
  const int32_t u = part != nullptr && part->words[GameRootPart::kOperationVariant] != 0 ? 1 : 0;
  const SideIdRef request{GetUserRecordWordA(GetGlobalContextEntry(), u), 0, 0, 0xff, 1};
  return QueueSideIdRef(block, u, request, 0);
}
