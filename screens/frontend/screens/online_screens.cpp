/*
 * Builds the online screens and answers the online front end's questions about list state,
 * signed-in users and statistics. A screen comes from the installed factory or, when that gives
 * none, from a plain class whose constructor notes it, so both roads end in NoteScreen and its
 * globals. Statistics take two steps: StartStatsRead or RequestStatsRows begins a request and
 * sizes the receiving list, and the row readers pick up the result on later calls. The own-row
 * readers that take no view use the slot kept in gStatsSlot, so asking for another view redirects
 * them.
 */
#include "screens/frontend/screens/online_screens.h"

#include <cstring>
#include <string>

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/gated_word.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "online/front_end_state.h"
#include "online/frontend/frontend_session_requests.h"
#include "online/frontend/online_frontend_data.h"
#include "online/frontend/online_layer.h"
#include "online/frontend/record_classes.h"
#include "online/frontend/user_record_table.h"
#include "online/online_user_records.h"
#include "runtime/xapi/xconfig.h"
#include "runtime/xapi/xtest_events.h"
#include "screens/frontend/frontend_data.h"

OnlineRecordHolder* gOnlineRecordHolder = nullptr;
OnlineReaders gOnlineReaders;

namespace {

// Borrowed, not owned: the screen's destructor clears it, so it does not outlive the screen it
// names.
OnlineScreenBase* gLastScreen = nullptr;
uint32_t gScreensBuilt = 0;
OnlineScreenFactory gScreenFactory = nullptr;

void NoteScreen(OnlineScreenBase* screen, int32_t kind) {
  // A scripted run's log shows how far the online screens got; a road back
  // from a match waits for the entry search to open (before its menu takes
  // an item, so a press that came with it answers nothing).
  if (gLastScreen != screen) {
    EngineLog().debug(LOGLINE_ONLINE_SCREEN_OPENED({}), kind);
    if (kind == kEntrySearchScreenKind) zorn::xapi::NoteTestEvent(zorn::xapi::TestEvent::kEntrySearchOpened);
  }
  screen->screenKind = kind;
  gLastScreen = screen;
  // The count rises even when the same screen is noted twice in a row, unlike the log line and the
  // test event above.
  ++gScreensBuilt;
}

}  // namespace

void SetListStateArg(ListStateObject* item, int32_t value) {
  if (item == nullptr) return;
  item->listArgument = value;
  // An idle item still takes the new value and only the mark is withheld. Marks add up: two calls
  // on a busy item leave two.
  if (item->idle == 0) ++item->dirtyMarks;
}

void MarkListDirty(ListStateObject* item) {
  if (item != nullptr && item->idle == 0) ++item->dirtyMarks;
}

void DrawListItem(ListStateObject* item) {
  if (item != nullptr) ++item->draws;
}

OnlineScreenBase::~OnlineScreenBase() {
  // Only the newest screen clears the pointer. An older one that goes later leaves the newer one
  // noted.
  if (gLastScreen == this) gLastScreen = nullptr;
}

int32_t OnlineScreenBase::ScreenDone() const {
  // Phases 8 and 9 are not settled. For a closed screen with content, phase 7 with readyCounter 3
  // answers 1, while phase 7 with readyCounter 2 or phase 8 with any counter answers 0.
  const bool settled = phase == 7 || phase >= 10;
  return (IsObjectClosed(this) != 0 && content != nullptr && settled && readyCounter > 2) ? 1 : 0;
}

int32_t GetScreenPhase(const OnlineScreenBase* screen) {
  // A missing screen reads as kNoPhase, the same as one that has not taken its first step.
  return screen != nullptr ? screen->ScreenPhase() : 0;
}

void InstallOnlineScreenFactory(OnlineScreenFactory factory) { gScreenFactory = factory; }
OnlineScreenFactory InstalledOnlineScreenFactory() { return gScreenFactory; }

OnlineScreenBase* BuildOnlineScreen(int32_t kind, const OnlineScreenArgs& a) {
  if (gScreenFactory != nullptr) {
    // A null from the factory is no error: the switch below then builds the plain screen. The
    // factory's screen is noted here, while the plain classes note themselves in their
    // constructors, so their cases return directly.
    if (OnlineScreenBase* screen = gScreenFactory(kind, a)) {
      NoteScreen(screen, kind);
      return screen;
    }
  }
  switch (kind) {
    case kChoiceMenuScreenKind:
      return NewHeapObject<BareChoiceMenuScreen>(a.serviceTask, a.startValue);
    case kEntrySearchScreenKind:
      return NewHeapObject<BareEntrySearchScreen>(a.scene, a.serviceTask, a.menuData, a.sessionKind,
                                                  a.startValue);
    case kRecordSelectScreenKind:
      return NewHeapObject<BareRecordSelectScreen>(a.serviceTask, a.menuData, a.sessionKind);
    case kOnlineSessionScreenKind:
      return NewHeapObject<BareSessionScreen>(a.serviceTask, a.menuData, a.sessionKind);
    case kSessionJoinScreenKind:
      return NewHeapObject<BareSessionJoinScreen>(a.serviceTask, a.menuData);
    case kOnlineSceneScreenKind:
      return NewHeapObject<OnlineSceneScreen>(a.serviceTask, a.sessionKind);
    default:
      // An unknown kind builds and notes nothing, so the caller has to be ready for null.
      return nullptr;
  }
}

BareChoiceMenuScreen::BareChoiceMenuScreen(void* task, int32_t start) {
  serviceTask = task;
  startValue = start;
  // The literals 2 to 6 in these constructors equal the k...ScreenKind constants that
  // BuildOnlineScreen switches on. The two must change together.
  NoteScreen(this, 2);
}
BareEntrySearchScreen::BareEntrySearchScreen(void* sceneObject, void* task, void* data, int32_t kind,
                                             int32_t start) {
  scene = sceneObject;
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  startValue = start;
  NoteScreen(this, 3);
}
BareRecordSelectScreen::BareRecordSelectScreen(void* task, void* data, int32_t kind) {
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  NoteScreen(this, 4);
}
BareSessionScreen::BareSessionScreen(void* task, void* data, int32_t kind) {
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  NoteScreen(this, 5);
}
BareSessionJoinScreen::BareSessionJoinScreen(void* task, void* data) {
  serviceTask = task;
  menuData = data;
  NoteScreen(this, 6);
}
OnlineSceneScreen::OnlineSceneScreen(void* task, int32_t kind) {
  serviceTask = task;
  sessionKind = kind;
  NoteScreen(this, kOnlineSceneScreenKind);
}

OnlineScreenBase* LastOnlineScreen() { return gLastScreen; }
uint32_t OnlineScreensBuilt() { return gScreensBuilt; }
void ResetOnlineScreenLogForTests() {
  // The screen is forgotten, not deleted. When it goes later, its destructor finds no match and
  // changes nothing.
  gLastScreen = nullptr;
  gScreensBuilt = 0;
}

int32_t CountSignedInUsers() {
  ++gOnlineReaders.userCountQueries;
  // The console's signed-in users, as the online front end sees them: none
  // before it exists.
  if (gFrontEndState == nullptr) return 0;
  int32_t n = 0;
  for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user) {
    // Any state but not signed in counts, so a user signed in only on the console is counted like
    // one signed in to the online service.
    if (XUserGetSigninState(user) != eXUserSigninState_NotSignedIn) ++n;
  }
  return n > kMaxUserEntries ? kMaxUserEntries : n;
}
// The library's user manager, in a session or not.
int32_t QueryOnlineUserState() { return GetOnlineUserState(gFrontEndState); }
// The library's user-list request (at most 100 ids into the stored id
// array); nothing without the online layer.
void StartUserListRequest() {
  ++gOnlineReaders.userListRequests;
  BeginOnlineFriendList(gFrontEndState);
}
namespace {

// The view argument is the slot of the user record table whose target word
// names the statistics view (views 1 and 2).
bool StatsSlot(int32_t view) { return view == 0 || view == 1; }
// The slot of the last valid view asked for. GetOwnStatsRank and ReadOwnStatsRowRecord read it,
// and a view outside 0 and 1 leaves it unchanged.
int32_t gStatsSlot = 0;

uint64_t ActiveUserId() {
  const int32_t user = gGameRoot != nullptr ? int32_t(gGameRoot->head.words[RootHeadWord::kActiveUser]) : -1;
  uint64_t xuid = 0;
  // Id 0 stands for no active user. The sign is tested before the cast, which would turn -1 into a
  // huge index, and XUserGetXUID answers 0 on success, so any other code gives id 0 too.
  if (user < 0 || XUserGetXUID(uint32_t(user), &xuid) != 0) return 0;
  return xuid;
}

// The begin empties the list it hands the library; the read fills as many
// rows as the list then holds.
void SizeReadList(GameRecordList* list, uint32_t rows) {
  // A list that has room keeps its size; only one with no capacity is given storage.
  if (list != nullptr && list->Capacity() == 0) list->Resize(rows);
}

// The slot's own row: its list's first entry, once the read filled it.
GamePropertyRecordA* OwnStatsEntry(int32_t slot) {
  // While slot 0 is busy the list is not looked at. Callers see the same null as for an empty list
  // and can simply ask again.
  if (!StatsSlot(slot) || IsUserSlotBusy(0) != 0) return nullptr;
  GameRecordList* list = GetTablePlayerObject(slot);
  if (list == nullptr || list->Count() == 0) return nullptr;
  return list->ElementAt(0);
}

void ToStatsRow(const OnlineRecord& record, OnlineStatsRow* row) {
  *row = OnlineStatsRow{};
  row->rank = record.valueA;
  row->playerId = record.id;
  for (int32_t i = 0; i < 5; ++i) row->columns[i] = record.stats[i];
  // All 16 bytes are copied as they are, so a full-length name has no terminator. Readers must
  // bound it, as ReadStatsRowAt does with strnlen.
  std::memcpy(row->name, record.name, sizeof row->name);
}

}  // namespace

void StartStatsRead(int32_t view) {
  gOnlineReaders.lastStatsView = view;
  ++gOnlineReaders.statsReads;
  // The request is counted above even when the view is refused here. Past this test the view is
  // also a valid index for the word table in the log line.
  if (!StatsSlot(view)) return;
  gStatsSlot = view;
  const uint32_t begun = BeginIdRequest(uint32_t(view), ActiveUserId(), 0);
  // The order matters: the list can only be sized after the begin has emptied it. One row is
  // enough because only the active user's is asked for.
  if (begun != 0) SizeReadList(GetTablePlayerObject(view), 1);
  EngineLog().debug("statistics: own row of view {} asked ({})", frontend_data::kPerUserWordTable[view],
                    begun);
}
uint64_t GetStatsTotalRows() { return GetRecordListWord(); }
uint64_t GetStatsBatchRows() { return GetRecordListCount(); }
int32_t ReadOwnStatsRow(int32_t view) {
  // Later GetOwnStatsRank calls then answer for this same view. A row whose position is 0 counts
  // as no row, which is why 0 can mean unranked there.
  if (StatsSlot(view)) gStatsSlot = view;
  GamePropertyRecordA* own = OwnStatsEntry(view);
  return own != nullptr && own->unsignedValue != 0 ? 1 : 0;
}
uint64_t GetOwnStatsRank() {
  GamePropertyRecordA* own = OwnStatsEntry(gStatsSlot);
  return own != nullptr ? own->unsignedValue : 0;
}
void RequestStatsRows(int32_t view, uint64_t fromPosition) {
  gOnlineReaders.lastStatsView = view;
  gOnlineReaders.lastBatchStart = fromPosition;
  ++gOnlineReaders.batchRequests;
  if (!StatsSlot(view)) return;
  gStatsSlot = view;
  const uint32_t rows = uint32_t(frontend_data::kIdListLimit);
  const uint32_t begun = BeginIdPairRequest(uint32_t(view), fromPosition, rows);
  // Batches of both views land in this one list, while own rows have a list for each slot. A new
  // batch therefore takes the place of the last one, whichever view that was for.
  if (begun != 0) SizeReadList(GetRecordListObject(), rows);
  EngineLog().debug("statistics: rows of view {} from {} asked ({})", frontend_data::kPerUserWordTable[view],
                    fromPosition, begun);
}
void ResetStatsReaders() {
  ++gOnlineReaders.readerResets;
  // Only the front end's words are cleared. gStatsSlot and the other counters in gOnlineReaders
  // keep their values.
  if (gFrontEndState != nullptr) ClearFrontEndUserWords();
}

void UpdateRootRecordFlag() {
  if (gGameRoot == nullptr) return;
  const uint8_t* statics = GetRecordStoreStatics();
  // The word is stored big-endian, so it is read through LoadBE32. Missing statics count as
  // offline, and the flag below is written on each call, so it also falls back to 0.
  const uint32_t online = statics != nullptr ? LoadBE32(statics + RecordStaticsLayout::kOnlineWord) : 0;
  GetGameRootPart()->words[GameRootPart::kRecordFlag] =
      (AreSystemServicesUsable(gGameRoot) != 0 && online != 0) ? 1 : 0;
}

int32_t ReadStatsRowAt(int32_t index, OnlineStatsRow* row) {
  if (row == nullptr) return 0;
  OnlineRecord record;
  OnlineRecordCtor(&record);
  // A negative index is caught before the cast, which would make 4294967295 of -1.
  if (index < 0 || ReadListedRecord(uint32_t(index), &record) == 0) {
    *row = OnlineStatsRow{};
    return 0;
  }
  ToStatsRow(record, row);
  EngineLog().debug(LOGLINE_STATISTICS_ROW({}, {}) "{:016x}" LOGLINE_STATISTICS_NAMED({}) "{} {} {} {} {}",
                    index, row->rank, row->playerId,
                    std::string(row->name, strnlen(row->name, sizeof row->name)), row->columns[0],
                    row->columns[1], row->columns[2], row->columns[3], row->columns[4]);
  return 1;
}

int32_t ReadOwnStatsRowRecord(OnlineStatsRow* row) {
  if (row == nullptr) return 0;
  *row = OnlineStatsRow{};
  GamePropertyRecordA* own = OwnStatsEntry(gStatsSlot);
  // The row is already cleared at this point, so each failing return leaves an empty row behind.
  // The position is tested first, so no record is filled for an unranked player.
  if (own == nullptr || own->unsignedValue == 0) return 0;
  OnlineRecord record;
  OnlineRecordCtor(&record);
  if (FillLocalPlayerEntry(uint32_t(gStatsSlot), &record, 0) == 0) return 0;
  ToStatsRow(record, row);
  EngineLog().debug("statistics: own row rank {} columns {} {} {} {} {}", row->rank, row->columns[0],
                    row->columns[1], row->columns[2], row->columns[3], row->columns[4]);
  return 1;
}
