#include "engine/records/records_game_data.h"

#include <fmt/format.h>

#include <iterator>
#include <optional>

#include "base/blob.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/foundation/action_banks.h"
#include "engine/foundation/table_a.h"
#include "engine/records/game_data_checks.h"
#include "engine/records/game_data_kinds.h"
#include "engine/records/mode_table.h"
#include "engine/records/records_data.h"
#include "engine/records/stage_table.h"
#include "engine/records/unlock_store.h"
#include "engine/slots/fighter_figure.h"
#include "engine/slots/game_data_files.h"
#include "engine/slots/game_data_members.h"
#include "engine/slots/game_data_tables.h"
#include "engine/slots/slot_catalogue.h"
#include "engine/slots/slot_pack.h"
#include "runtime/xapi/xfile.h"

namespace {

struct GameDataTable {
  const char* name;
  bool (*load)(ByteView image);
  bool required;  // no match can be played without it
  // The table's shape, checked before its loader sees it (0: the loader's
  // own check only).
  size_t headerBytes;
  size_t entryBytes;
  // The table's own check of its values (null: the shape check only).
  std::string (*fault)(ByteView image);
};

bool LoadModeEntriesImage(ByteView image) { return LoadModeEntries(image); }
bool LoadModeRulesImage(ByteView image) { return LoadModeRules(image); }

// The unlock links follow their ids, and the mode rules their entries (the
// rules fill the record store's compact settings from the table). A match
// played on damaged modes' entries or rules could have no rounds and no
// clock and never end; without the files the game goes on as before.
constexpr GameDataTable kGameDataTables[] = {
    {records_data::kUnlockIdTableFile, &LoadUnlockIdTable, false, 8, 4, nullptr},
    {records_data::kUnlockLinkTableFile, &LoadUnlockLinkTable, false, 8, 18, nullptr},
    {records_data::kStageTableFile, &LoadStageTable, false, StageEntryLayout::kFileHeader,
     StageEntryLayout::kSize, nullptr},
    {records_data::kModeEntriesFile, &LoadModeEntriesImage, true, 0, 0, &ModeEntriesFault},
    {records_data::kModeRulesFile, &LoadModeRulesImage, true, 0, 0, &ModeRulesFault},
};

}  // namespace

std::string GameDataConsolePath(const char* name) {
  std::string path = "game:\\";
  for (const char* c = name; c != nullptr && *c != 0; ++c) path += *c == '/' ? '\\' : *c;
  return path;
}

bool ReadGameDataFile(const char* consolePath, uint32_t limit, std::vector<uint8_t>* bytes) {
  bytes->clear();
  HANDLE file = CreateFileA(consolePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  bool ok = size != INVALID_FILE_SIZE && high == 0 && size <= limit;
  if (ok) {
    bytes->resize(size);
    DWORD done = 0;
    ok = size == 0 || (ReadFile(file, bytes->data(), size, &done, nullptr) && done == size);
  }
  CloseHandle(file);
  if (!ok) bytes->clear();
  return ok;
}

bool GameDataFilePresent(const char* consolePath) {
  HANDLE file = CreateFileA(consolePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

uint32_t LoadRecordGameData(std::string* requiredDamaged) {
  if (requiredDamaged != nullptr) requiredDamaged->clear();
  uint32_t loaded = 0;
  std::vector<uint8_t> bytes;
  for (const GameDataTable& table : kGameDataTables) {
    const std::string path = GameDataConsolePath(table.name);
    bool ok = ReadGameDataFile(path.c_str(), records_data::kGameDataFileLimit, &bytes);
    const ByteView image(bytes.data(), bytes.size());
    std::string fault;
    if (ok && table.entryBytes != 0) fault = TableFileFault(image, table.headerBytes, table.entryBytes);
    if (ok && fault.empty() && table.fault != nullptr) fault = table.fault(image);
    if (!ok) {
      EngineLog().warn("records: the table file \"{}\"" LOGLINE_FILE_NOT_READ "; its table stays empty",
                       path);
    } else if (!fault.empty()) {
      EngineLog().warn("records: the table file \"{}\" is damaged: {}; it is left out", path, fault);
      ok = false;
    } else if (!table.load(ByteView(bytes.data(), bytes.size()))) {
      EngineLog().warn("records: the table file \"{}\" is not a table its loader takes; it is left out",
                       path);
      ok = false;
    }
    if (ok) {
      ++loaded;
    } else if (table.required && requiredDamaged != nullptr && requiredDamaged->empty() &&
               GameDataFilePresent(path.c_str())) {
      *requiredDamaged = path;
    }
  }
  EngineLog().info(LOGLINE_RECORD_TABLES_LOADED({}, {}), loaded, std::size(kGameDataTables));
  return loaded;
}

std::string TableFileFault(ByteView bytes, size_t headerBytes, size_t entryBytes) {
  const std::optional<uint32_t> raw = bytes.LE32(4);
  if (!raw || bytes.size() < headerBytes)
    return fmt::format("its {} bytes are shorter than the table's {}-byte header", bytes.size(), headerBytes);
  const int32_t count = int32_t(*raw);
  if (count < 0) return fmt::format("its entry count {} is negative", count);
  const uint64_t expected = uint64_t(headerBytes) + uint64_t(count) * entryBytes;
  if (bytes.size() != expected)
    return fmt::format("its {} bytes are not its {} entries of {} bytes after the {}-byte header",
                       bytes.size(), count, entryBytes, headerBytes);
  return {};
}

std::string GameDataFileFault(const char* name, ByteView bytes) {
  using namespace game_data_files;
  const std::string file = name != nullptr ? name : "";
  // The stage records are a block of bytes its readers bound themselves.
  if (file == kMemberFiles[1]) return {};
  if (file == kMemberFiles[3]) return RecordArrayFault(bytes, kPairKeyRecordBytes);
  if (file == kFighterFigureFile) return NodeDataFault(bytes);
  // Mended: the packs were checked as packs alone, so one of another kind
  // in a pack's place (another data file's bytes) loaded as nothing, and
  // silently: each is checked as its loader reads it.
  const struct {
    const char* file;
    std::string (*fault)(ByteView);
  } kinds[] = {{kTablesPack, &GameDataTablesFault},   {kMemberFiles[0], &RecordTablesFault},
               {kMemberFiles[2], &RecordGridFault},   {kMemberFiles[4], &WideRecordsFault},
               {kMemberFiles[5], &ResourcePairFault}, {kSlotCatalogueFile, &SlotCatalogueFault},
               {kSlotItemsFile, &SlotItemsFault},     {kMoveTableFile, &MoveTableFault},
               {kActionBanksFile, &ActionBanksFault}, {kFighterPartsFile, &FighterPartsFault}};
  for (const auto& k : kinds)
    if (file == k.file) return k.fault(bytes);
  return PackFault(bytes);
}

uint32_t LoadGameDataFiles(std::string* requiredDamaged) {
  if (requiredDamaged != nullptr) requiredDamaged->clear();
  // The record tables give the ladder its opponents: without them no match
  // can be played.
  auto required = [&](const char* name, const std::string& path) {
    if (requiredDamaged != nullptr && requiredDamaged->empty() &&
        std::string(name) == game_data_files::kMemberFiles[0] && GameDataFilePresent(path.c_str()))
      *requiredDamaged = path;
  };
  struct DataFile {
    const char* name;
    void (*load)(const uint8_t* data, uint32_t size);
  };
  std::vector<DataFile> files;
  for (const GameDataFileCallback& callback : kGameDataFileCallbacks)
    files.push_back({callback.fileName, callback.load});
  files.push_back({game_data_files::kSlotCatalogueFile, &LoadSlotCatalogue});
  files.push_back({game_data_files::kSlotItemsFile, &LoadSlotItemTable});
  files.push_back({game_data_files::kMoveTableFile, &ReloadTableA});
  files.push_back({game_data_files::kActionBanksFile, &ReloadActionBanks});
  files.push_back({game_data_files::kFighterFigureFile, &LoadFighterFigure});
  files.push_back({game_data_files::kFighterPartsFile, &LoadFighterParts});
  uint32_t loaded = 0;
  std::vector<uint8_t> bytes;
  // A file that is missing or damaged is not handed to its loader: the
  // loader is given no bytes instead, so that its object exists and holds
  // nothing (the front end waits for the slot catalogue's object), and the
  // count says the file did not load.
  static constexpr uint8_t kNoBytes[1] = {};
  for (const DataFile& file : files) {
    const std::string path = GameDataConsolePath(file.name);
    if (!ReadGameDataFile(path.c_str(), records_data::kGameDataFileLimit, &bytes)) {
      EngineLog().warn("game data: the file \"{}\"" LOGLINE_FILE_NOT_READ "; what it holds stays empty",
                       path);
      required(file.name, path);
      file.load(kNoBytes, 0);
      continue;
    }
    const std::string fault = GameDataFileFault(file.name, ByteView(bytes.data(), bytes.size()));
    if (!fault.empty()) {
      EngineLog().warn("game data: the file \"{}\" is damaged: {}; what it holds stays empty", path, fault);
      required(file.name, path);
      file.load(kNoBytes, 0);
      continue;
    }
    file.load(bytes.data(), uint32_t(bytes.size()));
    ++loaded;
  }
  EngineLog().info(LOGLINE_DATA_FILES_LOADED({}, {}), loaded, files.size());
  return loaded;
}
