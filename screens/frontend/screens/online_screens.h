// The front-end screens and helpers of online play that the mode set-up and
// match control use: the list state objects (the service task and the list
// item), the online screens' base with their exit codes and chosen entries,
// the online menu data and record holder, the user and statistics readers
// of the online layer. The front end's real screens derive from the base and
// come from the screen factory the boot installs (front_end_screen_factory.h);
// without a factory (tests) a plain screen of each kind takes their place,
// its every answer a field the tests script.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/frontend/frontend_command_object.h"

// The list state that the service task and the list item share: the list
// argument (16000 while loading) and the dirty marks.
class ListStateObject : public FrameHandler {
 public:
  explicit ListStateObject(HandlerGroup group) : FrameHandler(group) {}
  ~ListStateObject() override = default;
  int32_t listArgument = 0;
  uint32_t dirtyMarks = 0;
  uint32_t idle = 0;   // 1: the list is idle and is not marked dirty
  uint32_t draws = 0;  // the draws it has had
};

// InitServiceTaskObject (object, kind): a frame handler with its service
// request record.
class ServiceTaskObject final : public ListStateObject {
 public:
  explicit ServiceTaskObject(int32_t kind) : ListStateObject(3), kind(kind) {}
  int32_t kind;
};

// ListItemInit (item, count, heap).
class ListItem final : public ListStateObject {
 public:
  ListItem(int32_t count, int32_t heap) : ListStateObject(3), count(count), heap(heap) {}
  int32_t count;
  int32_t heap;
};

// Stores the argument and, unless the item is idle, marks its list dirty.
void SetListStateArg(ListStateObject* item, int32_t value);
void MarkListDirty(ListStateObject* item);
void DrawListItem(ListStateObject* item);

// The operation watcher is the front end's command object.

// The online screens: state objects with an exit code (1 back, 2 accepted,
// 3 and 4 further exits, 5..8 special exits), a content pointer, a ready
// counter, a phase word and the chosen entry.
// The front end's real screens (`FrontEndScreen`) derive from it and answer
// the owner's reads from their own state.
class OnlineScreenBase : public StateObject {
 public:
  explicit OnlineScreenBase(HandlerGroup group = 3) : StateObject(group) {}
  ~OnlineScreenBase() override;
  // The twelfth operation: the entry the user chose.
  virtual int32_t GetChosenEntry() { return chosenEntry; }
  // The phase word the owner reads (`GetScreenPhase`).
  virtual int32_t ScreenPhase() const { return phase; }
  // The owner's done test: state 5, content, a settled phase (7 or from
  // 10) and more than two ready frames.
  virtual int32_t ScreenDone() const;
  int32_t exitCode = 0;
  void* content = nullptr;
  uint32_t readyCounter = 0;
  // The phase before the screen's first step.
  enum : int32_t { kNoPhase = 0 };
  int32_t phase = kNoPhase;
  int32_t chosenEntry = 0;
  int32_t startValue = 0;
  int32_t sessionKind = 0;
  void* serviceTask = nullptr;
  void* menuData = nullptr;
  void* scene = nullptr;
  uint32_t leaveRequest = 0;  // the screen of state 6
  int32_t screenKind = 0;     // 2..6 the menu screens, 11 the scene screen
};
int32_t GetScreenPhase(const OnlineScreenBase* screen);

class BareChoiceMenuScreen final : public OnlineScreenBase {
 public:
  BareChoiceMenuScreen(void* serviceTask, int32_t startValue);
};
class BareEntrySearchScreen final : public OnlineScreenBase {
 public:
  BareEntrySearchScreen(void* scene, void* serviceTask, void* menuData, int32_t sessionKind,
                        int32_t startValue);
};
class BareRecordSelectScreen final : public OnlineScreenBase {
 public:
  BareRecordSelectScreen(void* serviceTask, void* menuData, int32_t sessionKind);
};
class BareSessionScreen final : public OnlineScreenBase {
 public:
  BareSessionScreen(void* serviceTask, void* menuData, int32_t sessionKind);
};
class BareSessionJoinScreen final : public OnlineScreenBase {
 public:
  BareSessionJoinScreen(void* serviceTask, void* menuData);
};
class OnlineSceneScreen final : public OnlineScreenBase {
 public:
  OnlineSceneScreen(void* serviceTask, int32_t sessionKind);
};

// What the mode set-up hands a screen it opens: the online 2D scene, its
// service task, its menu data, the session kind and the start value.
struct OnlineScreenArgs {
  void* scene = nullptr;
  void* serviceTask = nullptr;
  void* menuData = nullptr;
  int32_t sessionKind = 0;
  int32_t startValue = 0;
};
// The menu's screen kinds: the three-choice menu, the entry search, the
// record selection, the online session and the session join.
inline constexpr int32_t kChoiceMenuScreenKind = 2;
inline constexpr int32_t kEntrySearchScreenKind = 3;
inline constexpr int32_t kRecordSelectScreenKind = 4;
inline constexpr int32_t kOnlineSessionScreenKind = 5;
inline constexpr int32_t kSessionJoinScreenKind = 6;
// The online scene's screen kind (its state 6).
inline constexpr int32_t kOnlineSceneScreenKind = 11;
// The screen factory the boot installs: builds the screen of a kind (2..6
// the menu's screens, 11 the online scene's) on the current heap, or
// answers null for a kind it has no screen for.
using OnlineScreenFactory = OnlineScreenBase* (*)(int32_t kind, const OnlineScreenArgs& args);
void InstallOnlineScreenFactory(OnlineScreenFactory factory);
OnlineScreenFactory InstalledOnlineScreenFactory();
// The screen of a kind: the installed factory's, else the plain screen of
// that kind.
OnlineScreenBase* BuildOnlineScreen(int32_t kind, const OnlineScreenArgs& args);

// The screens built so far, newest last (tests find the screen a step
// built); counted since the last reset.
OnlineScreenBase* LastOnlineScreen();
uint32_t OnlineScreensBuilt();
void ResetOnlineScreenLogForTests();

// The online menu data shared by the online screens, and the record holder
// used while they build (one, in its global).
class OnlineMenuData {
 public:
  virtual ~OnlineMenuData() = default;
  int32_t word = 0;
};
class OnlineRecordHolder {
 public:
  virtual ~OnlineRecordHolder() = default;
  int32_t word = 0;
};
extern OnlineRecordHolder* gOnlineRecordHolder;

// What the online layer's user and statistics readers were asked.
struct OnlineReaders {
  uint32_t userListRequests = 0;
  int32_t lastStatsView = -1;
  uint32_t statsReads = 0;
  uint64_t lastBatchStart = 0;
  uint32_t batchRequests = 0;
  uint32_t readerResets = 0;
  int32_t userCountQueries = 0;
};
extern OnlineReaders gOnlineReaders;
// The number of signed-in users (at most kMaxUserEntries); 0 without the
// online front end's state object.
inline constexpr int32_t kMaxUserEntries = 6;
int32_t CountSignedInUsers();
int32_t QueryOnlineUserState();
void StartUserListRequest();
// The statistics readers read the online layer's record lists: the view
// argument (0 or 1) is the slot whose target word names the view; the own
// row is read into the slot's list, a batch into the table's record list.
void StartStatsRead(int32_t view);
// The view's row count the last batch read gave, and that batch's rows.
uint64_t GetStatsTotalRows();
uint64_t GetStatsBatchRows();
// 1 when the active user has a row with a non-zero position in the view.
int32_t ReadOwnStatsRow(int32_t view);
// The active user's position (1-based, 0 for none) in the read view.
uint64_t GetOwnStatsRank();
// Requests the rows of a batch from a position.
void RequestStatsRows(int32_t view, uint64_t fromPosition);
void ResetStatsReaders();
// One row of a statistics view: the position, the player, the integer
// columns and the 16-character name.
struct OnlineStatsRow {
  uint64_t rank = 0;
  uint64_t playerId = 0;
  int32_t columns[5] = {};
  char name[16] = {};
};
// Row `index` of the loaded batch; 0 (the row cleared) when there is none.
int32_t ReadStatsRowAt(int32_t index, OnlineStatsRow* row);
// The active user's own row of the view; 0 (cleared) when there is none.
int32_t ReadOwnStatsRowRecord(OnlineStatsRow* row);

// The flow record's record flag: 1 when the game root's gated word and the
// record-store statics' online word are both set.
void UpdateRootRecordFlag();
