// The game-state singleton: while a screen set's scene is active, the
// holder of the item set the player edits and of its four parts (the
// participant state block, the director, the state module and the drawing
// module), with two participant slots. It is a frame handler (group 30)
// that becomes Ready once the slot catalogue and the module are loaded. A
// global points at it while it lives; every reader answers 0 without it,
// and the "current" readers also until it is Ready, so any code may call
// them at any time. The drawing side reads the current module through
// gCurrentStateRecord (render/appearance/appearance_snapshot.h), which the
// singleton keeps equal to GetCurrentStateModule. Created, run and deleted
// on the game thread.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"

class AppearanceSnapshotHandler;
class StateDirector;
class StateModule;
struct ParticipantStateBlock;
struct SlotCatalogue;

inline constexpr HandlerGroup kGameStateFrameGroup = 30;

// The singleton's fallback record, as far as the screens reach it: the two
// scan words that StateFallbackScan resets after items were equipped.
struct StateFallbackRecord {
  int32_t scanWordA = 0;
  int32_t scanWordB = 0;
};

class GameStateSingleton : public FrameHandler {
 public:
  // ConstructStateHandler: frame handler (group 30), not ready, the parts
  // (CreateGameStateParts) unless withoutParts, the global, the module's
  // entries, both participant slots free.
  GameStateSingleton(uint32_t partArgument, uint32_t withoutParts);
  // DestroyGameStateSingleton: the global cleared first; the block freed;
  // the director, the module and the drawing module deleted.
  ~GameStateSingleton() override;
  // GameStateSingletonRun.
  void Run() override;

  uint32_t Ready = 0;
  ParticipantStateBlock* StateRecordBlock = nullptr;
  ::StateDirector* StateDirector = nullptr;
  ::StateModule* StateModule = nullptr;
  AppearanceSnapshotHandler* StateDrawModule = nullptr;
  int32_t ParticipantIds[2] = {-1, -1};
  StateFallbackRecord Fallback;
  uint32_t WithoutParts;
};

// Null while no singleton exists.
extern GameStateSingleton* gGameStateSingleton;

GameStateSingleton* ConstructStateHandler(void* memory, uint32_t partArgument, uint32_t withoutParts);
void CreateGameStateParts(GameStateSingleton* singleton, uint32_t partArgument);
void DestroyGameStateSingleton(GameStateSingleton* singleton);
GameStateSingleton* DeleteGameStateSingleton(GameStateSingleton* singleton, uint32_t flags);
void GameStateSingletonRun(GameStateSingleton* singleton);
// The screen sets' creation: allocated on the current heap and constructed
// with part argument 1 and parts; null when it cannot be allocated.
GameStateSingleton* CreateGameStateSingleton();

// Readers.
uint32_t IsGameStateReady();                        // Ready
SlotCatalogue* GetStateGlobalA();                   // the slot catalogue, when ready
ParticipantStateBlock* GetParticipantStateBlock();  // the block (readiness not tested)
StateDirector* GetCurrentStateDirector();           // the director, when ready
StateModule* GetCurrentStateModule();               // the module, when ready
int32_t IsParticipantId(int32_t id);
// Rescans the fallback record after equipping: its two scan words reset.
// Nothing without a singleton (readiness not needed).
void StateFallbackScan();

// Participant slots and state steps (each nothing unless ready).
void AddParticipant(int32_t id);
void RemoveParticipant(int32_t id, uint32_t restart);
void ReleaseParticipantId(int32_t id);
void ClearParticipantIds();
void StateModuleStep(int32_t selection, int32_t mode, uint32_t restart);
void LoadStateRecord21IntoState(const uint8_t* profile, uint8_t* record, int32_t value, int32_t index);
// 1 when ready, the module is not loading, the director has completed its
// last build and the drawing module is not busy.
int32_t IsGameStateSettled();
