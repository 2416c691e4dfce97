// The console's achievements of the running title. The title's list (ids,
// points, names, descriptions) is title data: the text file
// kTitleAchievementsFileName in the game data folder, read when the title's
// image loads. What each user has been awarded lives in that user's folder,
// "profile/user<N>.achievements" under the user data root (one id a line,
// decimal; '#' starts a comment line), written whole or not at all (a new
// file renamed over the old). A missing file is none awarded; a malformed
// one is read as none awarded with a warning and stays as it is until the
// next award writes a good one over it.
//
// The achievement write (XMsgStartIORequest, kXmsgAchievementWrite) awards
// its pairs when it completes with success; the console's achievements
// screen lists the title's achievements with the user's awarded flags.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/xapi/xapi_types.h"
#include "runtime/xapi/xconfig.h"

namespace zorn::xapi {

inline constexpr const char* kTitleAchievementsFileName = "achievements.txt";

struct TitleAchievement {
  uint32_t id = 0;
  uint32_t gamerscore = 0;
  std::string name;
  std::string description;
};

// One entry of a user's enumeration: the title's achievement and whether
// the user holds it.
struct UserAchievement {
  TitleAchievement achievement;
  bool awarded = false;
};

// The title table's text: one achievement a line, four fields separated by
// tabs: id (decimal, non-zero), points (decimal), name, description; '#'
// starts a comment line, blank lines are skipped. A malformed line (or an
// id given twice) is left out and named in *errors (one text a line).
std::vector<TitleAchievement> ParseTitleAchievements(std::string_view text, std::vector<std::string>* errors);

// Reads the title's table from the game data folder (kept for the run);
// none without the file. Answers how many were read.
size_t LoadTitleAchievements();
void SetTitleAchievements(std::vector<TitleAchievement> list);
std::vector<TitleAchievement> TitleAchievements();

// The file a user's awards are kept in; empty without a user data root.
std::filesystem::path AwardedAchievementsFile(DWORD userIndex);

// Awards achievements to a local user (0..3): the ids the title defines
// and the user does not hold yet are added and the user's file written.
// Answers the ids newly awarded (nothing for another user, ids the title
// does not define or ids already held).
std::vector<uint32_t> AwardAchievements(DWORD userIndex, const std::vector<uint32_t>& ids);
// The ids a user holds, ascending (read from the user's file at the first
// question of the run).
std::vector<uint32_t> AwardedAchievements(DWORD userIndex);
// The title's achievements, in the table's order, with the user's flags.
std::vector<UserAchievement> EnumerateUserAchievements(DWORD userIndex);

// Told (outside the store's lock) of each award, once it is kept.
using AchievementAwardListener = std::function<void(DWORD userIndex, uint32_t id)>;
void SetAchievementAwardListener(AchievementAwardListener listener);

// Forgets the title's list, the users' awards read and the listener: the
// next question reads the files again (tests; a new user folder).
void ResetAchievementsForTests();

}  // namespace zorn::xapi
