// The console's achievement files: the title's table beside the image
// (achievements.txt) and a user's awards in the user folder
// (profile/user0.achievements), both from the input as the console reads
// them at the image's load and at the first question of a run.
//
// Input: the table's bytes, a NUL, then the user file's bytes (the table
// alone when there is no NUL).
// The enumeration lists exactly the table's achievements, each awarded only
// when the file names it; an award of the table's first id is kept and read
// back by the next run; nothing the files hold stops the answers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "runtime/xapi/xachievement.h"

namespace xapi = zorn::xapi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string table = input.substr(0, split);
  const std::string awards = split == std::string::npos ? std::string() : input.substr(split + 1);
  FuzzWriteGameFile(xapi::kTitleAchievementsFileName, reinterpret_cast<const uint8_t*>(table.data()),
                    table.size());
  xapi::ResetAchievementsForTests();
  const std::filesystem::path file = xapi::AwardedAchievementsFile(0);
  std::filesystem::create_directories(file.parent_path());
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(awards.data(), std::streamsize(awards.size()));
  }
  const size_t count = xapi::LoadTitleAchievements();
  std::vector<std::string> errors;
  const std::vector<xapi::TitleAchievement> parsed = xapi::ParseTitleAchievements(table, &errors);
  if (parsed.size() != count) __builtin_trap();
  const std::vector<xapi::UserAchievement> list = xapi::EnumerateUserAchievements(0);
  if (list.size() != count) __builtin_trap();
  const std::vector<uint32_t> held = xapi::AwardedAchievements(0);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].achievement.id != parsed[i].id || list[i].achievement.id == 0) __builtin_trap();
    bool named = false;
    for (uint32_t id : held) named = named || id == list[i].achievement.id;
    if (list[i].awarded != named) __builtin_trap();
  }
  if (count == 0) return 0;
  const uint32_t first = parsed[0].id;
  bool had = false;
  for (uint32_t id : held) had = had || id == first;
  const std::vector<uint32_t> added = xapi::AwardAchievements(0, {first});
  if (added.size() != (had ? 0u : 1u)) __builtin_trap();
  xapi::ResetAchievementsForTests();
  xapi::LoadTitleAchievements();
  const std::vector<xapi::UserAchievement> again = xapi::EnumerateUserAchievements(0);
  if (again.size() != count || !again[0].awarded) __builtin_trap();
  return 0;
}
