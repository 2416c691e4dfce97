// The records service: a short-lived frame handler that rebuilds the player
// records. Its construction prepares the record stores; on its first frame
// with no file request pending it rewrites the player records, the id tables
// and the record statics from their defaults, then deletes itself. At most
// one exists (RecordsServiceInstance).
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/files/part_bundle.h"

struct GameStateDataObject;

class RecordsService final : public FrameHandler {
 public:
  // RecordsServiceInit: config {resource number word, mode word}; mode 1
  // asks for a full reset of the record statics.
  explicit RecordsService(const uint32_t* config);
  // RecordsServiceDestroy.
  ~RecordsService() override;
  // RunRecordsService.
  void Run() override;

  uint32_t resourceNumber = 0;
  uint32_t modeWord = 0;
  // The mode's part bundle (null when its allocation failed); deleted with
  // the service.
  PartBundle* modeResource = nullptr;
};

// Null while absent.
extern RecordsService* RecordsServiceInstance;

// The size of the mode resource's part as last bound (0: missing or not yet
// bound).
uint32_t RecordsModePartSize();

// What the service asks of the match library, installed by the boot: the
// game manager's globals reset with the scene word, and one of the record
// host's four percentage slots written (values above 100 are ignored).
// Empty hooks do nothing.
// The game-state data object (null while its data is not loaded) comes the
// same way.
struct RecordsServiceHooks {
  void (*resetManagerGlobals)(uint32_t sceneWord) = nullptr;
  void (*setPercentSlot)(uint32_t slot, uint32_t value) = nullptr;
  const GameStateDataObject* (*gameStateData)() = nullptr;
};
void SetRecordsServiceHooks(const RecordsServiceHooks& hooks);
const RecordsServiceHooks& GetRecordsServiceHooks();

uint32_t IsRecordsServiceAbsent();
// On the last heap (the caller's heap restored); nothing when the
// allocation fails.
void CreateRecordsService(const uint32_t* config);
void RunRecordsService(RecordsService* service);
void ServicePlayerRecordsStep();
// The rebuild's entries from the game data into the id tables (the record
// store's base block): list A's id entries, key 0's keyed count then list
// B's counts (each at most 9,999, sums too), list C's pairs once each, and
// the total kept in 0..999,999,900. Full tables drop further items; a
// missing list, or one of no items, is skipped. Nothing without a block or
// data.
void AddGameStateEntries(uint8_t* block, const GameStateDataObject* data);
// The record host's four percentage slots from the 76-byte settings record
// (bytes 49, 47, 51 and 51, each signed and scaled twice, then truncated);
// nothing without the record or the hook.
void ApplySettingsPercentages(const uint8_t* settings);
// The renderer's parameter (the display level object) from the settings
// record's display level byte, marked changed; a byte outside the levels
// changes nothing.
void ApplyRendererParameter(const uint8_t* settings);
// The id tables of the record store's base block at their reset values.
void ResetIdTables(uint8_t* block);
// The 1,000 pairs from byte 16 of the block := 0xffff, 0xffff.
void ResetPairTable(uint8_t* block);
