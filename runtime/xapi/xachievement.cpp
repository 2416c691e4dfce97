/*
 * Holds the title's achievement list and each user's awarded ids in one mutex-guarded store, and
 * answers what the title defines and what a user holds. The title list is parsed from text outside
 * the lock and then swapped in whole; a user's ids are read from their file at the first question
 * and served from memory afterwards. An award checks its ids against the title list, so that list
 * must be loaded first. It then writes the user's file, updates memory and calls the listener
 * after the lock is released. The lock isn't recursive, so code that holds it calls only helpers
 * that don't take it.
 */
#include "runtime/xapi/xachievement.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "runtime/host_roots.h"
#include "runtime/logging.h"
#include "runtime/xapi/console_path.h"

namespace zorn::xapi {
namespace {

zorn::LogCategoryId AchievementLog() {
  static const zorn::LogCategoryId category = zorn::RegisterLogCategory("kernel");
  return category;
}

// An unset optional in awarded means the file has not been read yet; an empty set means it was
// read and nothing is held. Keeping the two apart stops a user without awards from causing a file
// read at every question.
struct AchievementStore {
  std::mutex lock;
  std::vector<TitleAchievement> title;
  // Each user's awards, read from the file at the first question.
  std::array<std::optional<std::set<uint32_t>>, XUSER_MAX_COUNT> awarded;
  AchievementAwardListener listener;
};

AchievementStore& Store() {
  static AchievementStore store;
  return store;
}

// A decimal number of the whole text that fits 32 bits.
std::optional<uint32_t> ParseDecimal(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or sign, and the end check refuses trailing text: "12a" and
  // " 12" fail, "007" gives 7. "4294967295" is the largest value accepted; one more sets ec.
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
  return value;
}

// Empty fields are kept, so the caller can count them: "5\t20\tName\t" gives four fields, the last
// one empty, and an empty line gives one. The views point into the caller's text and are valid
// only as long as it is.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Files are read in binary and split at '\n', so a line ending in "\r\n" still carries its '\r'
// here; left in place, it would make the number on that line fail to parse.
std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The user's file: the ids it holds, or none with `fault` set for a file
// that is there and malformed (or cannot be read).
std::set<uint32_t> ReadAwardedFile(const std::filesystem::path& file, std::string* fault) {
  std::set<uint32_t> ids;
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return ids;
  std::ifstream in(file, std::ios::binary);
  if (!in || !std::filesystem::is_regular_file(file, ec)) {
    *fault = "it cannot be read";
    return {};
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string_view text = WithoutCarriageReturn(line);
    if (text.empty() || text.front() == '#') continue;
    const std::optional<uint32_t> id = ParseDecimal(text);
    if (!id || *id == 0) {
      *fault = "line " + std::to_string(number) + " is not an achievement id";
      return {};
    }
    ids.insert(*id);
  }
  return ids;
}

// The caller holds the store's lock and has checked userIndex against XUSER_MAX_COUNT, since it
// indexes the array directly. The reference stays valid only while that lock is held. A failed
// read is remembered as an empty set, so the warning comes once and not at every question.
std::set<uint32_t>& AwardedOf(AchievementStore& store, DWORD userIndex) {
  std::optional<std::set<uint32_t>>& held = store.awarded[userIndex];
  if (!held) {
    const std::filesystem::path file = AwardedAchievementsFile(userIndex);
    std::string fault;
    held = ReadAwardedFile(file, &fault);
    if (!fault.empty()) {
      ZORN_LOG(AchievementLog(), spdlog::level::warn,
               "The achievements of user {} in {} are read as none awarded: {}; the file is kept until the "
               "next award",
               userIndex, file.string(), fault);
    }
  }
  return *held;
}

// The set is ordered, so the ids are written ascending. The first line starts with '#', which
// ReadAwardedFile skips.
std::string AwardedFileText(DWORD userIndex, const std::set<uint32_t>& ids) {
  std::string text = "# The achievements user " + std::to_string(userIndex) + " holds, one id a line\n";
  for (uint32_t id : ids) text += std::to_string(id) + "\n";
  return text;
}

bool TitleDefines(const std::vector<TitleAchievement>& title, uint32_t id) {
  return std::any_of(title.begin(), title.end(), [id](const TitleAchievement& a) { return a.id == id; });
}

}  // namespace

std::vector<TitleAchievement> ParseTitleAchievements(std::string_view text,
                                                     std::vector<std::string>* errors) {
  std::vector<TitleAchievement> list;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // On the last line without '\n', end is npos and substr takes all that is left; the next
    // statement then empties text, which ends the loop.
    const std::string_view line = WithoutCarriageReturn(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Comment and blank lines are counted too, so the number in an error is the line's place in
    // the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = SplitTabs(line);
    const std::optional<uint32_t> id = fields.size() == 4 ? ParseDecimal(fields[0]) : std::nullopt;
    const std::optional<uint32_t> points = fields.size() == 4 ? ParseDecimal(fields[1]) : std::nullopt;
    std::string fault;
    // The order of the tests matters: the field count comes first because the later ones index
    // fields and dereference id. An empty description passes. For an id given twice the first line
    // stays and the later one is reported.
    if (fields.size() != 4)
      fault = "it holds " + std::to_string(fields.size()) + " fields, not 4";
    else if (!id || *id == 0)
      fault = "its id is not a non-zero number";
    else if (!points)
      fault = "its points are not a number";
    else if (fields[2].empty())
      fault = "it has no name";
    else if (TitleDefines(list, *id))
      fault = "its id " + std::to_string(*id) + " is given before";
    if (!fault.empty()) {
      if (errors) errors->push_back("line " + std::to_string(number) + ": " + fault);
      continue;
    }
    list.push_back(TitleAchievement{*id, *points, std::string(fields[2]), std::string(fields[3])});
  }
  return list;
}

size_t LoadTitleAchievements() {
  const std::filesystem::path gameData = Roots().gameData;
  const std::filesystem::path file = gameData.empty() ? gameData : gameData / kTitleAchievementsFileName;
  std::error_code ec;
  std::vector<TitleAchievement> list;
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    list = ParseTitleAchievements(text.str(), &errors);
    for (const std::string& error : errors)
      ZORN_LOG(AchievementLog(), spdlog::level::warn, "The title's achievement table {} leaves out {}",
               file.string(), error);
    ZORN_LOG(AchievementLog(), spdlog::level::info, "The title defines {} achievements ({})", list.size(),
             file.string());
  }
  // Taken before the move, after which the list's size can't be relied on. Without a file the list
  // is empty and still replaces whatever was held before.
  const size_t count = list.size();
  SetTitleAchievements(std::move(list));
  return count;
}

void SetTitleAchievements(std::vector<TitleAchievement> list) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  store.title = std::move(list);
}

std::vector<TitleAchievement> TitleAchievements() {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  return store.title;
}

// Takes no store lock, which lets AwardedOf and AwardAchievements call it while they hold it.
std::filesystem::path AwardedAchievementsFile(DWORD userIndex) {
  const std::filesystem::path root = Roots().userData;
  if (root.empty()) return {};
  return root / "profile" / ("user" + std::to_string(userIndex) + ".achievements");
}

std::vector<uint32_t> AwardAchievements(DWORD userIndex, const std::vector<uint32_t>& ids) {
  AchievementStore& store = Store();
  std::vector<uint32_t> added;
  AchievementAwardListener listener;
  {
    std::lock_guard lock(store.lock);
    if (userIndex >= XUSER_MAX_COUNT) return {};
    std::set<uint32_t>& held = AwardedOf(store, userIndex);
    // A copy, so the file's text can be built from the full new set before the held one changes.
    // With {1, 4} held and {7, 7, 4, 9} asked, where the title doesn't define 9, next becomes {1,
    // 4, 7} and added is {7}.
    std::set<uint32_t> next = held;
    for (uint32_t id : ids) {
      if (!TitleDefines(store.title, id)) {
        ZORN_LOG(AchievementLog(), spdlog::level::warn, "Achievement {} for user {} is not the title's", id,
                 userIndex);
        continue;
      }
      if (next.insert(id).second) added.push_back(id);
    }
    // With nothing new the file isn't written, so a malformed file also stays as it is until a new
    // id is awarded.
    if (added.empty()) return {};
    const std::filesystem::path file = AwardedAchievementsFile(userIndex);
    if (!file.empty() && !WriteHostFileWhole(file, AwardedFileText(userIndex, next), 0644)) {
      // Held for the run all the same: the console awarded them.
      ZORN_LOG(AchievementLog(), spdlog::level::err, "Cannot keep the achievements of user {} in {}",
               userIndex, file.string());
    }
    held = std::move(next);
    // Copied under the lock and called after it, so a listener may call back into these functions
    // without deadlock, and replacing it meanwhile doesn't disturb this round.
    listener = store.listener;
  }
  for (uint32_t id : added) {
    ZORN_LOG(AchievementLog(), spdlog::level::info, "User {} is awarded achievement {}", userIndex, id);
    if (listener) listener(userIndex, id);
  }
  return added;
}

std::vector<uint32_t> AwardedAchievements(DWORD userIndex) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  if (userIndex >= XUSER_MAX_COUNT) return {};
  const std::set<uint32_t>& held = AwardedOf(store, userIndex);
  return {held.begin(), held.end()};
}

std::vector<UserAchievement> EnumerateUserAchievements(DWORD userIndex) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  std::vector<UserAchievement> list;
  // For an index out of range the title's list is still returned, with every awarded flag false.
  const std::set<uint32_t>* held = userIndex < XUSER_MAX_COUNT ? &AwardedOf(store, userIndex) : nullptr;
  for (const TitleAchievement& a : store.title)
    list.push_back(UserAchievement{a, held != nullptr && held->count(a.id) != 0});
  return list;
}

void SetAchievementAwardListener(AchievementAwardListener listener) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  store.listener = std::move(listener);
}

void ResetAchievementsForTests() {
  AchievementStore& store = Store();
  std::lock_guard lock(store.lock);
  store.title.clear();
  for (auto& held : store.awarded) held.reset();
  store.listener = nullptr;
}

}  // namespace zorn::xapi
