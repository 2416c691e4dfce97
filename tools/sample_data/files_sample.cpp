// Sample game data of the file layer: the boot pack the boot loader reads,
// and a disc index (index files with their data, the list file naming them
// and the prebuilt index image) for the file service, with the screen sets'
// 2D scenes and set B's item registry.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/files_data.h"
#include "engine/foundation/resource_table_holder.h"
#include "engine/foundation/routine_table.h"
#include "render/effects/effect_data.h"
#include "render/services/services_data.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame_screens/screens_data.h"
#include "screens/manager/manager_data.h"
#include "title/title_data.h"
#include "tools/fixtures/disc_writer.h"
#include "tools/fixtures/flow_pack_writer.h"
#include "tools/fixtures/graphics_set_writer.h"
#include "tools/fixtures/pack_writer.h"
#include "tools/fixtures/resource_package_writer.h"
#include "tools/fixtures/resource_table_writer.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sample_texts.h"

namespace sample_data {

namespace {

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Strips the volume prefix of a console path ("game:\index.img" -> "index.img").
std::string HostName(const char* consolePath) {
  std::string s(consolePath);
  auto at = s.find_last_of("\\/:");
  return at == std::string::npos ? s : s.substr(at + 1);
}

std::vector<uint8_t> SamplePack() {
  using fixtures::PackEntryKind;
  std::vector<uint8_t> repeated;
  for (int i = 0; i < 4096; ++i) repeated.push_back(uint8_t("gorvane sample "[i % 15]));
  auto package =
      fixtures::WriteBinaryPackage({{1, 0, 0, Text("first item")}, {2, 0, 0, Text("second item")}});
  auto inner = fixtures::WritePack({{1, PackEntryKind::Plain, Text("nested entry")}});
  return fixtures::WritePack({
      {0, PackEntryKind::Plain, Text("Gorvane sample boot pack\n")},
      {1, PackEntryKind::Bpe, repeated},
      {2, PackEntryKind::Zlib, repeated},
      {3, PackEntryKind::Plain, inner},
      {4, PackEntryKind::Zlib, package},
      {kResourceTableEntryKey, PackEntryKind::Plain,
       fixtures::WriteResourceTableEntry(SampleResourceRecords())},
      // The renderer's start-up entries: the effect archive it builds the
      // game effects from, and one it sizes.
      {kRendererPackFirstEntryKey, PackEntryKind::Plain, SampleEffectArchive()},
      {kRendererPackSecondEntryKey, PackEntryKind::Zlib, repeated},
      // The routine that ends the title's start-up chain, by launch kind: the
      // front end, except after the restart the mode menu's exhibition entry
      // asks for (a user's relaunch), which opens the match session.
      {kRoutineTableEntryKey, PackEntryKind::Plain,
       fixtures::WriteRoutineTableEntry({kRoutineSwitchToFrontEnd, kRoutineSwitchToMatchSessionTransition,
                                         kRoutineSwitchToFrontEnd, kRoutineSwitchToFrontEnd,
                                         kRoutineSwitchToFrontEnd})},
  });
}

}  // namespace

std::vector<uint8_t> SampleBootPack() { return SamplePack(); }

std::string DiscFileName(const char* path) {
  std::string s(path);
  auto at = s.find('/');
  return at == std::string::npos ? s : s.substr(at + 1);
}

std::string DiscIndexFileName(const char* path) {
  return DiscFileName(path).substr(0, kDiscIndexFileNameChars);
}

std::vector<fixtures::DiscFileSpec> SampleSceneFiles(int32_t loader, const std::vector<uint8_t>& pack) {
  const manager_data::SceneNameRecord& record = manager_data::kSceneNameRecords[loader];
  // The table's file is looked up as the plain name when the language's is missing.
  return {{DiscFileName(record.resourceName), 0, pack}, {record.tableBaseName, 0, pack}};
}

std::vector<fixtures::ResourceTableRecord> SampleResourceRecords() {
  // The colour records the front end tints with (red, green, blue and
  // alpha, 0..255): 0 the normal look, 1 a light one, 2 the unavailable
  // look, 3 the marked one; from 30 the screens' figure looks (a rise, a
  // fall, over a limit) and their extra, held and fresh marks. The others
  // are the normal look. Record 2 is also the pause menu's row colour, read
  // on that menu's scale (130 the full level, screens_data.h): a light text
  // there, opaque by its fourth word, which the front end does not read.
  std::vector<fixtures::ResourceTableRecord> records(kSampleColourRecords, {255, 255, 255, 255});
  records[1] = {200, 220, 255, 255};
  records[2] = {120, 120, 130, 130};
  records[3] = {255, 210, 80, 255};
  records[30] = {120, 230, 120, 255};
  records[31] = {240, 110, 100, 255};
  records[32] = {255, 160, 60, 255};
  records[33] = {255, 210, 80, 255};
  records[34] = {170, 200, 255, 255};
  records[35] = {120, 220, 230, 255};
  records[36] = {150, 240, 150, 255};
  // The in-game screens' glyph colour: opaque white.
  records.resize(std::max(records.size(), size_t(screens_data::kClockGlyphColourRecord) + 1),
                 fixtures::ResourceTableRecord{255, 255, 255, 255});
  records[size_t(screens_data::kClockGlyphColourRecord)] = {255, 255, 255, 255};
  return records;
}

bool WriteFilesSample(const std::filesystem::path& folder, std::string& error) {
  auto boot = SamplePack();
  if (!WriteSampleFile(folder / "boot.pak", boot, error)) return false;
  using fixtures::DiscDirectorySpec;
  DiscDirectorySpec data{
      "DATA", 0, false, 1, {{"BOOTPACK", 0, boot}, {"README", 0, Text("Gorvane sample data\n")}}};
  DiscDirectorySpec packs{"PACK", 0, true, 0, {{"", 0x0001, SamplePack()}}};
  // The disk cache's text file and the text table's record sets.
  DiscDirectorySpec text{"TEXT", 0, false, 1, {{"MAIN", 0, Text("sample text bank\n")}}};
  for (fixtures::DiscFileSpec& file : SampleTextFiles()) text.files.push_back(std::move(file));
  // The common effect set under both of its names (the second is mode 2's).
  const auto effects = SampleCommonEffectSet();
  DiscDirectorySpec effectSets{SampleEffectDirectoryName(),
                               0,
                               false,
                               1,
                               {{SampleEffectFileName(kEffectFileCommon), 0, effects},
                                {SampleEffectFileName(kEffectFileCommonSecond), 0, effects}}};
  // The game manager's font set, plain and under the name it takes when
  // the manager is brought up while the online word is set (after a match
  // session): one font for both.
  const auto font = SampleFontPack();
  DiscDirectorySpec fonts{kSampleFontDirectory,
                          0,
                          false,
                          1,
                          {{kSampleFontFile, 0, font}, {manager_data::kRootTextName, 0, font}}};
  // The placeholder fighters' part packs, "ITMA/<file>".
  DiscDirectorySpec fighters{"", 0, false, 1, {}};
  for (uint32_t f = 0; f < std::size(kSampleFighterPacks); ++f) {
    const std::string name = SampleFighterPackName(f);
    const size_t slash = name.find('/');
    fighters.name = name.substr(0, slash);
    fighters.files.push_back({name.substr(slash + 1), 0, SampleFighterPartPack(f)});
  }
  // A new player's default item packs; the phase-0 ones share the fighters' directory.
  std::vector<DiscDirectorySpec> itemPacks = SampleDefaultItemDirectories();
  for (DiscDirectorySpec& d : itemPacks) {
    if (d.name != fighters.name) continue;
    for (fixtures::DiscFileSpec& file : d.files) fighters.files.push_back(std::move(file));
    d.files.clear();
  }
  // The in-game flow's shared pack set, where the flow loads it.
  DiscDirectorySpec flowFiles{"", 0, false, 1, {}};
  {
    const std::string name = kFlowSharedResourceName;
    const size_t slash = name.find('/');
    flowFiles.name = name.substr(0, slash);
    flowFiles.files.push_back({name.substr(slash + 1), 0, SampleFlowPackSet()});
  }
  DiscDirectorySpec scenes{manager_data::kSceneDirectory, 0, false, 1, SampleScreenSetASceneFiles()};
  for (fixtures::DiscFileSpec& file : SampleScreenSetBSceneFiles()) scenes.files.push_back(std::move(file));
  scenes.files.push_back(SampleHubBaseFile());
  for (fixtures::DiscFileSpec& file : SampleOverlaySceneFiles()) scenes.files.push_back(std::move(file));
  for (fixtures::DiscFileSpec& file : SampleInGameSceneFiles()) scenes.files.push_back(std::move(file));
  for (fixtures::DiscFileSpec& file : SampleOnlineSceneFiles()) scenes.files.push_back(std::move(file));
  for (fixtures::DiscFileSpec& file : SampleBannerFiles()) scenes.files.push_back(std::move(file));
  for (fixtures::DiscFileSpec& file : SampleRecordScreenSceneFiles()) scenes.files.push_back(std::move(file));
  std::vector<DiscDirectorySpec> firstArchive = {data,
                                                 packs,
                                                 fighters,
                                                 SampleStageDirectory(),
                                                 SampleSoundDirectory(),
                                                 SampleFighterDataDirectory(),
                                                 SampleMatchDataDirectory(),
                                                 SampleCmifDirectory()};
  for (DiscDirectorySpec& d : itemPacks)
    if (!d.files.empty()) firstArchive.push_back(std::move(d));
  auto disc = fixtures::BuildDisc(
      {{"data0.arc", firstArchive},
       {"data1.arc",
        {text, effectSets, fonts, scenes, SampleItemRegistryDirectory(), SampleManagerDirectory(),
         SampleIdRecordsDirectory(), SampleMatchMenuDirectory(), flowFiles, SampleSystemScreensDirectory()}}},
      files_data::kIndexSectorBias);
  try {
    fixtures::WriteDisc(folder, disc, HostName(files_data::kIndexImageName),
                        HostName(files_data::kIndexNameListName));
    // The second name variant (read in a display mode other than 0) holds
    // the same image and list.
    const auto overwrite = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(folder / HostName(files_data::kIndexImageName),
                               folder / HostName(files_data::kIndexImageNameAlt), overwrite);
    std::filesystem::copy_file(folder / HostName(files_data::kIndexNameListName),
                               folder / HostName(files_data::kIndexNameListNameAlt), overwrite);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace sample_data
