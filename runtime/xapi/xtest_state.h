// The test hook that writes what the game settled as data, so that a
// process test reads the game's own values instead of its log's words:
//
//   ZORN_TEST_STATE=FILE       each record the game makes is appended to
//                              FILE as one line "<frame> <kind> name=value
//                              ...": the game frame under way ("-" before
//                              the first), the record's kind and its
//                              fields, each value a decimal number or a
//                              word without white space.
//
// The kinds and their fields, spelled once below for the game and the tests:
//
//   start                      the game started (again, after a relaunch:
//                              the file is appended to)
//   screen name=N              a screen or event of the catalogue shows
//                              (runtime/xapi/xtest_events.h: "title",
//                              "mode_menu", "fight", ...)
//   sequence name=N            the game enters the sequence N (the frame
//                              hash's sequence word, "-" for none)
//   result winner=W loser=L how=H round=R
//                              the match's one result once its fight is
//                              over: the table slots (-1 none), the
//                              round-end code, the round it ended in (from 1)
//   decision first=A second=B winner=W level=0|1
//                              the judges' decision: the cards' totals and
//                              the fighter they give the match to (level:
//                              the totals were level)
//   cards rounds=N first=A second=B winner=W first1=A1 second1=B1 ...
//                              what the judging screen takes from the
//                              scorecards: the rounds on the cards, the
//                              totals, the winner it marks and each round's
//                              points (firstR, secondR from round 1)
//   card first=A second=B first1=A1 second1=B1 ...
//                              the judging screen's totals and rows, as it
//                              shows them ("-" for a cell not shown)
//   marks screen=S fighter0=M fighter1=M
//                              the marks a result screen shows on each
//                              side (S "judging" or "statistics"; M
//                              "winner", "loser" or "none")
//   victory winner=W loser=L   the match's victory step
//   winner_screen fighter=F    the fighter the winner screen names
//   results fighter=F outcome=win|loss points=P
//                              the points the results screen credits
//   record record=R outcome=win|loss wins=N losses=N special=N
//                              the player record's counts once the match is
//                              counted in it
//   saved record=R wins=N losses=N special=N
//                              each player record in use as a save of the
//                              records writes it
//   standings mode=M id0=I standing0=S id1=I standing1=S begun=0|1
//                              the online standings the console writes
//                              (ids in hexadecimal, "-" for a row whose
//                              player has left; begun 0: refused at once)
//
// Without the variable a record costs a test of one flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorn::xapi {

inline constexpr const char* kStateRecordsVariable = "ZORN_TEST_STATE";

namespace state_record {
inline constexpr std::string_view kStart = "start";
inline constexpr std::string_view kScreen = "screen";
inline constexpr std::string_view kSequence = "sequence";
inline constexpr std::string_view kResult = "result";
inline constexpr std::string_view kDecision = "decision";
inline constexpr std::string_view kCards = "cards";
inline constexpr std::string_view kCard = "card";
inline constexpr std::string_view kMarks = "marks";
inline constexpr std::string_view kVictory = "victory";
inline constexpr std::string_view kWinnerScreen = "winner_screen";
inline constexpr std::string_view kResults = "results";
inline constexpr std::string_view kRecord = "record";
inline constexpr std::string_view kSaved = "saved";
inline constexpr std::string_view kStandings = "standings";
// The value of a field the game has no value for (a row without a player,
// no sequence).
inline constexpr std::string_view kNone = "-";
}  // namespace state_record

// True while a state file is open.
bool StateRecordsWanted();

// One record, written as a whole line when it goes out of scope (nothing
// without the variable):
//   StateRecord(state_record::kResult).Add("winner", w).Add("loser", l);
class StateRecord {
 public:
  explicit StateRecord(std::string_view kind);
  ~StateRecord();
  StateRecord(const StateRecord&) = delete;
  StateRecord& operator=(const StateRecord&) = delete;

  StateRecord& Add(std::string_view name, int64_t value);
  // (So that a literal 0 is a number, not a null word.)
  StateRecord& Add(std::string_view name, int32_t value) { return Add(name, int64_t(value)); }
  // A word: white space in it is written as '_', an empty one as "-".
  StateRecord& Add(std::string_view name, std::string_view word);
  StateRecord& Add(std::string_view name, const char* word) { return Add(name, std::string_view(word)); }
  StateRecord& AddHex(std::string_view name, uint64_t value);

 private:
  bool wanted_;
  std::string line_;
};

// Opens the file the variable names (appending; its folder made when it is
// not there) and writes its start record; answers what is wrong (a file
// that cannot be written), empty when all is well or the variable is not
// set.
std::string ArmStateRecordsFromEnvironment();
// Arms the records into `path` (empty: none); for tests.
std::string ArmStateRecords(const std::string& path);

}  // namespace zorn::xapi
