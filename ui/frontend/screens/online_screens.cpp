/*
 * Builds online screens by kind number, first through an installed factory and else from the plain
 * screen classes, and notes the latest one for LastOnlineScreen. The stats and user functions
 * answer from gOnlineReaders and the row table; the requests among them just count themselves and
 * keep their arguments. UpdateRootRecordFlag stands apart: it derives a game root word from the
 * record store.
 */
#include "ui/frontend/screens/online_screens.h"

#include "base/blob.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/game_root.h"
#include "engine/records/player_record_store.h"
#include "engine/records/record_layouts.h"
#include "online/front_end_state.h"
#include "ui/services/gated_word.h"

OnlineRecordHolder* gOnlineRecordHolder = nullptr;
OnlineReaders gOnlineReaders;

namespace {

// The first gRowCount rows are valid. SetStatsRowsForTests keeps that count within 0 to 45, so
// ReadStatsRowAt needs no second bound.
OnlineStatsRow gRows[45];
int32_t gRowCount = 0;
OnlineStatsRow gOwnRow;
bool gOwnRowSet = false;
// Not owned: the screen's destructor clears it, so it does not outlive the object it points to.
OnlineScreenBase* gLastScreen = nullptr;
uint32_t gScreensBuilt = 0;
OnlineScreenFactory gScreenFactory = nullptr;

// Noting the screen that is already the latest logs nothing, but still adds to the count.
void NoteScreen(OnlineScreenBase* screen, int32_t kind) {
  // A scripted run's log shows how far the online screens got.
  if (gLastScreen != screen) EngineLog().debug("online screens: screen {} opened", kind);
  screen->screenKind = kind;
  gLastScreen = screen;
  ++gScreensBuilt;
}

}  // namespace

void SetListStateArg(ListStateObject* item, int32_t value) {
  if (item == nullptr) return;
  item->listArgument = value;
  // An idle item keeps the new argument without a dirty mark; MarkListDirty has the same
  // condition.
  if (item->idle == 0) ++item->dirtyMarks;
}

void MarkListDirty(ListStateObject* item) {
  if (item != nullptr && item->idle == 0) ++item->dirtyMarks;
}

void DrawListItem(ListStateObject* item) {
  if (item != nullptr) ++item->draws;
}

OnlineScreenBase::~OnlineScreenBase() {
  // Destroying an older screen after a newer one was built must leave the newer one noted.
  if (gLastScreen == this) gLastScreen = nullptr;
}

int32_t OnlineScreenBase::ScreenDone() const {
  // Phases 8 and 9 do not count as settled. In object state 5 with content, phase 10 and
  // readyCounter 3 give 1, while phase 8 or readyCounter 2 gives 0.
  const bool settled = phase == 7 || phase >= 10;
  return (IsObjectState5(this) != 0 && content != nullptr && settled && readyCounter > 2) ? 1 : 0;
}

int32_t GetScreenPhase(const OnlineScreenBase* screen) {
  return screen != nullptr ? screen->ScreenPhase() : 0;
}

// Installing null takes the factory away, and BuildOnlineScreen goes straight to the plain
// classes.
void InstallOnlineScreenFactory(OnlineScreenFactory factory) { gScreenFactory = factory; }
OnlineScreenFactory InstalledOnlineScreenFactory() { return gScreenFactory; }

OnlineScreenBase* BuildOnlineScreen(int32_t kind, const OnlineScreenArgs& a) {
  if (gScreenFactory != nullptr) {
    // A factory may serve some kinds only: its null answer falls through to the switch. Its
    // screens are noted here, while the plain classes note themselves in their constructors.
    if (OnlineScreenBase* screen = gScreenFactory(kind, a)) {
      NoteScreen(screen, kind);
      return screen;
    }
  }
  switch (kind) {
    case 2:
      return NewHeapObject<OnlineMenuScreen2>(a.serviceTask, a.startValue);
    case 3:
      return NewHeapObject<OnlineMenuScreen3>(a.scene, a.serviceTask, a.menuData, a.sessionKind,
                                              a.startValue);
    case 4:
      return NewHeapObject<OnlineMenuScreen4>(a.serviceTask, a.menuData, a.sessionKind);
    case 5:
      return NewHeapObject<OnlineMenuScreen5>(a.serviceTask, a.menuData, a.sessionKind);
    case 6:
      return NewHeapObject<OnlineMenuScreen6>(a.serviceTask, a.menuData);
    case kOnlineSceneScreenKind:
      return NewHeapObject<OnlineSceneScreen>(a.serviceTask, a.sessionKind);
    // An unknown kind builds nothing, so callers must expect null.
    default:
      return nullptr;
  }
}

OnlineMenuScreen2::OnlineMenuScreen2(void* task, int32_t start) {
  serviceTask = task;
  startValue = start;
  NoteScreen(this, 2);
}
OnlineMenuScreen3::OnlineMenuScreen3(void* sceneObject, void* task, void* data, int32_t kind, int32_t start) {
  scene = sceneObject;
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  startValue = start;
  NoteScreen(this, 3);
}
OnlineMenuScreen4::OnlineMenuScreen4(void* task, void* data, int32_t kind) {
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  NoteScreen(this, 4);
}
OnlineMenuScreen5::OnlineMenuScreen5(void* task, void* data, int32_t kind) {
  serviceTask = task;
  menuData = data;
  sessionKind = kind;
  NoteScreen(this, 5);
}
OnlineMenuScreen6::OnlineMenuScreen6(void* task, void* data) {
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
  gLastScreen = nullptr;
  gScreensBuilt = 0;
}

int32_t CountUserEntries6() {
  ++gOnlineReaders.userCountQueries;
  // Held to 0 to 6: a stored 8 answers 6, and -1 answers 0.
  const int32_t n = gOnlineReaders.userEntries;
  return n < 0 ? 0 : (n > 6 ? 6 : n);
}
// The library's user manager, in a session or not.
int32_t QueryOnlineUserState() { return GetOnlineUserState(gFrontEndState); }
void StartUserListRequest() { ++gOnlineReaders.userListRequests; }
void StartStatsRead(int32_t view) {
  gOnlineReaders.lastStatsView = view;
  ++gOnlineReaders.statsReads;
}
uint64_t GetStatsTotalRows() { return gOnlineReaders.totalRows; }
uint64_t GetStatsBatchRows() { return gOnlineReaders.batchRows; }
int32_t ReadOwnStatsRow(int32_t) {
  // A rank of 0 counts as no row, even when the row is marked found. The view argument plays no
  // part.
  return gOnlineReaders.ownRowFound != 0 && gOnlineReaders.ownRank != 0 ? 1 : 0;
}
uint64_t GetOwnStatsRank() { return gOnlineReaders.ownRank; }
void RequestStatsRows(int32_t view, uint64_t fromPosition) {
  // The view word is shared with StartStatsRead, so it names the view of whichever request came
  // last.
  gOnlineReaders.lastStatsView = view;
  gOnlineReaders.lastBatchStart = fromPosition;
  ++gOnlineReaders.batchRequests;
}
void ResetStatsReaders() { ++gOnlineReaders.readerResets; }

void UpdateRootRecordFlag() {
  if (gGameRoot == nullptr) return;
  const uint8_t* statics = GetRecordStoreStatics();
  // Without a record store the online word counts as 0, so the flag is written as 0 and does not
  // keep an older 1. Only a missing game root leaves it untouched.
  const uint32_t online = statics != nullptr ? LoadBE32(statics + RecordStaticsLayout::kOnlineWord) : 0;
  GetGameRootPart()->words[GameRootPart::kRecordFlag] =
      (GetGatedWord8(gGameRoot) != 0 && online != 0) ? 1 : 0;
}

int32_t ReadStatsRowAt(int32_t index, OnlineStatsRow* row) {
  if (row == nullptr) return 0;
  // A bad index also clears the caller's row, so a row reused across calls cannot show the
  // previous entry's data. With 3 rows, index 3 is the first one refused.
  if (index < 0 || index >= gRowCount) {
    *row = OnlineStatsRow{};
    return 0;
  }
  *row = gRows[index];
  return 1;
}

// Without an own row the caller gets an empty one and 0, as with a bad index in ReadStatsRowAt.
int32_t ReadOwnStatsRowRecord(OnlineStatsRow* row) {
  if (row == nullptr) return 0;
  *row = gOwnRowSet ? gOwnRow : OnlineStatsRow{};
  return gOwnRowSet ? 1 : 0;
}

void SetStatsRowsForTests(const OnlineStatsRow* rows, int32_t count, const OnlineStatsRow* own) {
  // Null rows or a count below 1 empty the table, and 50 rows are cut to 45. Rows left from a
  // longer earlier set stay in gRows but lie past gRowCount, out of ReadStatsRowAt's reach.
  gRowCount = (rows != nullptr && count > 0) ? (count > 45 ? 45 : count) : 0;
  for (int32_t i = 0; i < gRowCount; ++i) gRows[i] = rows[i];
  // A null own row just drops the mark; gOwnRow keeps its old content, which is why readers test
  // gOwnRowSet first.
  gOwnRowSet = own != nullptr;
  if (own != nullptr) gOwnRow = *own;
}
