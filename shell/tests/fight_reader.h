// What a scripted run tells of its fights, read from its debug log through
// one parser of the lines the game prints of them (engine/core/log_lines.h)
// and, per match, from its state records (shell/tests/state_records.h):
// who won, how and in which round, what its end screens and the player
// record named; per round, each fighter's condition at its start,
// the blows each way with the reactions they drew (and so their grades),
// the guarded ones, the special blows (graded below the first grade) each
// fighter took and the damage reactions they started, the knock-downs with
// each count's highest number and whether the fighter got up, and the moves
// the computer's fighter issued.
#pragma once

#include <fmt/format.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_lines.h"
#include "match/fighter/fighter_data.h"
#include "shell/tests/state_records.h"

namespace fight_reader {

// --- the parser ---------------------------------------------------------------

// The fields of `line` as `format` reads them: `format` is a line of the
// catalogue with its fields given as {} (LOGLINE_BOUT_RESULT({}, {}, {})),
// each field the text between the pieces around it, the last one to the
// line's end when the format ends with a field. False, with `fields` left
// as it may be, when the line is not of that format.
inline bool ReadFields(std::string_view line, std::string_view format, std::vector<std::string>* fields) {
  fields->clear();
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    const size_t field = format.find("{}", at);
    pieces.push_back(
        format.substr(at, field == std::string_view::npos ? std::string_view::npos : field - at));
    if (field == std::string_view::npos) break;
    at = field + 2;
  }
  if (pieces.front().empty()) return false;  // a format begins with its words
  size_t at = line.find(pieces.front());
  if (at == std::string_view::npos) return false;
  at += pieces.front().size();
  for (size_t k = 1; k < pieces.size(); ++k) {
    const std::string_view next = pieces[k];
    const size_t end = next.empty() ? line.size() : line.find(next, at);
    if (end == std::string_view::npos || end == at) return false;
    fields->emplace_back(line.substr(at, end - at));
    at = end + next.size();
  }
  return true;
}

// The frame a debug line's note names (" at frame N"), taken out of the
// line; -1 when it has none.
inline int TakeFrameNote(std::string* line) {
  const std::string note = LOGLINE_FRAME_NOTE;
  const size_t at = line->find(note);
  if (at == std::string::npos) return -1;
  size_t end = at + note.size();
  while (end < line->size() && (*line)[end] >= '0' && (*line)[end] <= '9') ++end;
  const int frame = std::atoi(line->c_str() + at + note.size());
  line->erase(at, end - at);
  return frame;
}

// A field as a number; false when it is none.
inline bool ToInt(const std::string& field, int* value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(field.c_str(), &end, 10);
  if (end == field.c_str() || *end != '\0' || errno != 0) return false;
  *value = int(v);
  return true;
}
inline bool ToFloat(const std::string& field, float* value) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(field.c_str(), &end);
  if (end == field.c_str() || *end != '\0' || errno != 0) return false;
  *value = v;
  return true;
}

// The fight's lines the reader knows.
enum class LineKind {
  kFightBegins,    // a round's fight begins
  kFightEnds,      // (the step it goes on to)
  kPose,           // fighter, action, condition, maximum: each fighter at the fight's start
  kBlowNoted,      // attacker, amount, struck, condition, maximum
  kBlow,           // attacker, amount, struck (a fighter without a condition)
  kAction,         // fighter, from, to
  kKnockDown,      // fighter
  kAnnouncement,   // layout, state, what it shows
  kFinish,         // loser, how, round, winner, by what
  kResult,         // winner, loser, bout end
  kDecision,       // first total, second total, winner
  kMove,           // fighter, move, command, distance
  kLevel,          // fighter, level
  kVictory,        // winner, loser
  kWinnerScreen,   // fighter
  kResultsPoints,  // fighter, outcome, points
  kRecordCounts,   // record, outcome, wins, losses, special wins
  kGuardSoftened,  // guard, attacker, blow, guarded motion
  kGrade,          // struck, attacker, blow, power, amount, grade
  kAbsorbed,       // struck, attacker: a blow taken in the struck fighter's own attack
  kFlinch,         // struck, motion: its damage reaction starts
};
struct LineFormat {
  LineKind kind;
  const char* format;
};
// In the order they are tried: a line is of the first format it reads by.
inline constexpr LineFormat kLineFormats[] = {
    {LineKind::kFightBegins, LOGLINE_MATCH_FLOW_STEP(8, 9)},
    {LineKind::kFightEnds, LOGLINE_MATCH_FLOW_STEP(9, {})},
    {LineKind::kPose, LOGLINE_FIGHT_START_POSE({}) LOGLINE_FIGHT_START_ACTION
     "{}" LOGLINE_FIGHT_START_CONDITION "{} of {}" LOGLINE_FIGHT_START_GAUGE},
    {LineKind::kBlowNoted,
     LOGLINE_HIT_LANDS({}) "{}" LOGLINE_HIT_ON_FIGHTER "{}" LOGLINE_HIT_CONDITION "{} of {}"},
    {LineKind::kBlow, LOGLINE_HIT_LANDS({}) "{}" LOGLINE_HIT_ON_FIGHTER "{}"},
    {LineKind::kAction, LOGLINE_FIGHTER_ACTION({}, {}, {})},
    {LineKind::kKnockDown, LOGLINE_KNOCKED_DOWN({})},
    {LineKind::kAnnouncement, LOGLINE_ANNOUNCER_STATE({}) "{} {}"},
    {LineKind::kFinish,
     LOGLINE_BOUT_FIGHTER({}) "{}" LOGLINE_BOUT_IN_ROUND "{}" LOGLINE_BOUT_WINS_BY({}) "{}"},
    {LineKind::kResult, LOGLINE_BOUT_RESULT({}, {}, {})},
    {LineKind::kDecision, LOGLINE_DECISION({}, {}, {})},
    {LineKind::kMove, LOGLINE_CMIF_ISSUES_MOVE({}) "{}" LOGLINE_CMIF_COMMAND "{})" LOGLINE_CMIF_OPPONENT_AWAY
                                                   "{}" LOGLINE_CMIF_AWAY},
    {LineKind::kLevel, LOGLINE_CMIF_PLAYS_AT_LEVEL({}, {})},
    {LineKind::kVictory, LOGLINE_VICTORY({}, {})},
    {LineKind::kWinnerScreen, LOGLINE_WINNER_SCREEN_NAMES({}) " {}"},
    {LineKind::kResultsPoints, LOGLINE_RESULTS_POINTS({}, {}, {})},
    {LineKind::kRecordCounts, LOGLINE_RECORD_COUNTS({}, {}, {}, {}, {})},
    {LineKind::kGuardSoftened, LOGLINE_GUARD_SOFTENED({}, {}, {}, {})},
    {LineKind::kGrade, LOGLINE_HIT_GRADE({}, {}, {}, {}, {}, {})},
    {LineKind::kAbsorbed, LOGLINE_HIT_ABSORBED({}, {})},
    {LineKind::kFlinch, LOGLINE_HIT_FLINCH({}, {})},
};

// One line of the fight: its kind, its fields and its frame (-1 when its
// line names none).
struct FightLine {
  LineKind kind;
  std::vector<std::string> fields;
  int frame = -1;
};

// The fight's lines of `log`, in order.
inline std::vector<FightLine> FightLines(const std::string& log) {
  std::vector<FightLine> lines;
  std::vector<std::string> fields;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    at = end + 1;
    const int frame = TakeFrameNote(&line);
    for (const LineFormat& f : kLineFormats) {
      if (!ReadFields(line, f.format, &fields)) continue;
      lines.push_back({f.kind, fields, frame});
      break;
    }
  }
  return lines;
}

// --- what the fight was -----------------------------------------------------

// The reactions' grades, by the struck fighter's reaction id.
inline std::string GradeOf(int reaction) {
  if (reaction >= kActionThrowFirst && reaction <= kActionThrowLast) return "thrown";
  if (reaction >= kActionGuardFirst && reaction <= kActionGuardLast) return "guard";
  if (reaction == kActionHitFromBehind) return "from behind";
  const int first = kActionHitReactionFirst;
  if (reaction >= first && reaction < first + 4 * kActionHitClassSpan) {
    static const char* const kClasses[] = {"light", "class 2", "class 3", "finishing"};
    return kClasses[(reaction - first) / kActionHitClassSpan];
  }
  return reaction < 0 ? "none" : "other";
}
// A reaction id the struck fighter plays for a blow: a throw, a hit
// reaction, a guard reaction or the hit from behind.
inline bool IsReaction(int action) {
  return (action >= kActionThrowFirst && action <= kActionThrowLast) ||
         (action >= kActionHitReactionFirst && action <= kActionHitFromBehind);
}
inline bool IsDown(int action) {
  return (action >= kActionKnockDownFirst && action <= kActionKnockDownLast) ||
         action == kActionKnockDownOther;
}
// A blow the struck fighter guarded: its reaction is a guard reaction.
inline bool IsGuarded(int reaction) { return reaction >= kActionGuardFirst && reaction <= kActionGuardLast; }

struct Blow {
  int attacker = -1;
  int struck = -1;
  int amount = 0;
  int frame = -1;
  float conditionAfter = -1.0f;  // the struck fighter's, -1 when the line names none
  int reaction = -1;             // the reaction the struck fighter went into for it, -1: it went on
};

struct KnockDown {
  int fighter = -1;
  int frame = -1;        // the last frame the log named before it went down
  int highestCount = 0;  // the count's highest number shown over it
  bool gotUp = false;    // it left its down action, or its count was cleared, while the fight went on
  bool countedOut = false;
};

struct Move {
  int fighter = -1;
  int move = -1;
  float distance = -1.0f;
  int frame = -1;
};

struct Round {
  int number = 0;  // from 1 in its match
  int beginFrame = -1;
  int endFrame = -1;                    // its fight's end, -1 while it goes on
  float condition[2] = {-1.0f, -1.0f};  // each fighter's at the round's start
  float conditionMax[2] = {-1.0f, -1.0f};
  std::vector<Blow> blows;
  std::vector<KnockDown> knockDowns;
  std::vector<Move> moves;   // the computer's fighters'
  int softened[2] = {0, 0};  // by each fighter's guard, the other's blows it softened
  // The blows each fighter took graded special (below the first grade),
  // those of them it took in its own attack (which go no further), and its
  // damage reactions: all of them, and those its special blow just before
  // started.
  int special[2] = {0, 0};
  int specialAbsorbed[2] = {0, 0};
  int damageReactions[2] = {0, 0};
  int damageReactionsOfSpecial[2] = {0, 0};

  // The blows `attacker` landed, and how many of them the other guarded.
  std::vector<Blow> BlowsOf(int attacker) const {
    std::vector<Blow> of;
    for (const Blow& b : blows)
      if (b.attacker == attacker) of.push_back(b);
    return of;
  }
  int GuardedBlowsOf(int attacker) const {
    int n = 0;
    for (const Blow& b : blows) n += b.attacker == attacker && IsGuarded(b.reaction) ? 1 : 0;
    return n;
  }
};

struct Match {
  std::vector<Round> rounds;
  int level[2] = {-1, -1};  // each computer fighter's level, -1: a player's
  // The one result the match settled, and its finish as the bout names it.
  int winner = -1;
  int loser = -1;
  int boutEnd = -1;        // the round-end code (match_result.h)
  std::string how;         // "knock-out", "stoppage", ... or "decision on points"
  std::string loserWords;  // "is counted out", "reaches the tally limit", ...
  int endRound = -1;
  int decision[2] = {-1, -1};  // the cards' totals of a decision
  // What the end screens and the record named.
  int victoryWinner = -1;
  int winnerScreen = -1;
  std::string resultsOutcome;  // "win" or "loss" of fighter 0's results
  std::string recordOutcome;   // what player record 0 counted
  int recordWins = -1;
  int recordLosses = -1;

  bool Settled() const { return winner >= 0; }
};

namespace detail {

inline int IntField(const FightLine& l, size_t k) {
  int v = -1;
  return k < l.fields.size() && ToInt(l.fields[k], &v) ? v : -1;
}
inline float FloatField(const FightLine& l, size_t k) {
  float v = -1.0f;
  return k < l.fields.size() && ToFloat(l.fields[k], &v) ? v : -1.0f;
}

// The reading of a log's fight lines into matches: a match from its first
// round's fight to the next match's, its end screens and record after its
// result; a round from its fight's start to the next's.
class Reader {
 public:
  std::vector<Match> matches;

  // The run's result records, in order: each settles its match once a line
  // of a later frame comes, and the log's own lines of the result, the
  // decision, the end screens and the record are left to the state.
  void TakeResultsFromState(const state_records::Records& state) {
    results_ = state_records::Of(state, state_records::kind::kResult);
    fromState_ = true;
  }

  // The log has ended: a result after its last line settles its match.
  void Finish() {
    if (fromState_) SettleUpTo(std::numeric_limits<int>::max());
  }

  void Take(const FightLine& l) {
    if (l.frame >= 0) lastFrame_ = l.frame;
    if (fromState_) {
      SettleUpTo(lastFrame_);
      if (IsMatchLevel(l.kind)) return;
    }
    switch (l.kind) {
      case LineKind::kFightBegins:
        return BeginRound(l);
      case LineKind::kPose:
        return TakePose(l);
      case LineKind::kLevel: {
        const int fighter = IntField(l, 0);
        if (fighter == 0 || fighter == 1) pendingLevel_[fighter] = IntField(l, 1);
        return;
      }
      default:
        break;
    }
    Round* round = CurrentRound();
    if (round == nullptr) return;
    Match& match = matches.back();
    switch (l.kind) {
      case LineKind::kBlowNoted:
      case LineKind::kBlow:
        return TakeBlow(l, round);
      case LineKind::kAction:
        return TakeAction(l, round, match);
      case LineKind::kKnockDown:
        // The line names no frame of its own: the last one named before it.
        if (!match.Settled()) round->knockDowns.push_back({IntField(l, 0), lastFrame_});
        return;
      case LineKind::kFightEnds:
        round->endFrame = l.frame;
        return;
      case LineKind::kAnnouncement:
        return TakeCount(l, round, match);
      case LineKind::kFinish:
        match.loserWords = l.fields[1];
        match.endRound = IntField(l, 2);
        match.how = l.fields[4];
        if (match.loserWords == LOGLINE_BOUT_COUNTED_OUT_WORDS && !round->knockDowns.empty())
          round->knockDowns.back().countedOut = true;
        return;
      case LineKind::kResult:
        match.winner = IntField(l, 0);
        match.loser = IntField(l, 1);
        match.boutEnd = IntField(l, 2);
        if (match.endRound < 0) match.endRound = round->number;
        return;
      case LineKind::kDecision:
        match.decision[0] = IntField(l, 0);
        match.decision[1] = IntField(l, 1);
        match.how = "decision on points";
        return;
      case LineKind::kMove:
        if (!match.Settled())
          round->moves.push_back({IntField(l, 0), IntField(l, 1), FloatField(l, 3), l.frame});
        return;
      case LineKind::kVictory:
        match.victoryWinner = IntField(l, 0);
        return;
      case LineKind::kWinnerScreen:
        match.winnerScreen = IntField(l, 0);
        return;
      case LineKind::kResultsPoints:
        if (IntField(l, 0) == 0) match.resultsOutcome = l.fields[1];
        return;
      case LineKind::kRecordCounts:
        if (IntField(l, 0) != 0) return;
        match.recordOutcome = l.fields[1];
        match.recordWins = IntField(l, 2);
        match.recordLosses = IntField(l, 3);
        return;
      case LineKind::kGuardSoftened: {
        const int guard = IntField(l, 0);
        if (guard == 0 || guard == 1) ++round->softened[guard];
        return;
      }
      case LineKind::kGrade:
      case LineKind::kAbsorbed:
      case LineKind::kFlinch:
        if (!match.Settled()) TakeSpecial(l, round);
        return;
      default:
        return;
    }
  }

 private:
  static bool IsMatchLevel(LineKind kind) {
    return kind == LineKind::kResult || kind == LineKind::kDecision || kind == LineKind::kVictory ||
           kind == LineKind::kWinnerScreen || kind == LineKind::kResultsPoints ||
           kind == LineKind::kRecordCounts;
  }

  // The match under way settles with the next result record once a frame
  // after the result's has come.
  void SettleUpTo(int frame) {
    if (matches.empty() || matches.back().Settled() || nextResult_ >= results_.size()) return;
    const state_records::Record& r = results_[nextResult_];
    if (frame <= r.frame) return;
    ++nextResult_;
    Match& match = matches.back();
    match.winner = int(r.Int("winner"));
    match.loser = int(r.Int("loser"));
    match.boutEnd = int(r.Int("how"));
    match.endRound = int(r.Int("round"));
  }

  Round* CurrentRound() {
    if (matches.empty() || matches.back().rounds.empty()) return nullptr;
    return &matches.back().rounds.back();
  }

  void BeginRound(const FightLine& l) {
    if (matches.empty() || matches.back().Settled()) {
      matches.emplace_back();
      for (int k = 0; k < 2; ++k) matches.back().level[k] = pendingLevel_[k];
      pendingLevel_[0] = pendingLevel_[1] = -1;
    }
    Match& match = matches.back();
    Round round;
    round.number = int(match.rounds.size()) + 1;
    round.beginFrame = l.frame;
    for (int k = 0; k < 2; ++k) {
      round.condition[k] = pendingPose_[k][0];
      round.conditionMax[k] = pendingPose_[k][1];
      pendingPose_[k][0] = pendingPose_[k][1] = -1.0f;
    }
    match.rounds.push_back(round);
    awaitingReaction_[0] = awaitingReaction_[1] = -1;
    awaitingSpecial_[0] = awaitingSpecial_[1] = false;
  }

  // A blow graded below the first grade is special: the struck fighter's
  // damage reaction follows it, unless it took the blow in its own attack.
  void TakeSpecial(const FightLine& l, Round* round) {
    const int struck = IntField(l, 0);
    if (struck != 0 && struck != 1) return;
    bool& awaiting = awaitingSpecial_[struck];
    switch (l.kind) {
      case LineKind::kGrade: {
        // A grade that is no number is none (IntField's -1 would read as special).
        int grade = 0;
        awaiting = l.fields.size() > 5 && ToInt(l.fields[5], &grade) && grade < 0;
        if (awaiting) ++round->special[struck];
        return;
      }
      case LineKind::kAbsorbed:
        if (awaiting) ++round->specialAbsorbed[struck];
        break;
      default:
        ++round->damageReactions[struck];
        if (awaiting) ++round->damageReactionsOfSpecial[struck];
        break;
    }
    awaiting = false;
  }

  // The poses come with the fight's start, just before its fight begins.
  void TakePose(const FightLine& l) {
    const int fighter = IntField(l, 0);
    if (fighter != 0 && fighter != 1) return;
    pendingPose_[fighter][0] = FloatField(l, 2);
    pendingPose_[fighter][1] = FloatField(l, 3);
  }

  void TakeBlow(const FightLine& l, Round* round) {
    if (matches.back().Settled()) return;
    Blow b;
    b.attacker = IntField(l, 0);
    b.amount = IntField(l, 1);
    b.struck = IntField(l, 2);
    b.frame = l.frame;
    if (l.kind == LineKind::kBlowNoted) b.conditionAfter = FloatField(l, 3);
    round->blows.push_back(b);
    // The struck fighter goes into its reaction after the blow is named
    // (its motion request plays then), unless it stays in what it does.
    if (b.struck == 0 || b.struck == 1) awaitingReaction_[b.struck] = int(round->blows.size()) - 1;
  }

  void TakeAction(const FightLine& l, Round* round, const Match& match) {
    const int fighter = IntField(l, 0), from = IntField(l, 1), to = IntField(l, 2);
    if (fighter != 0 && fighter != 1) return;
    int& awaiting = awaitingReaction_[fighter];
    if (IsReaction(to) && awaiting >= 0 && awaiting < int(round->blows.size())) {
      round->blows[size_t(awaiting)].reaction = to;
      awaiting = -1;
    }
    if (match.Settled() || !IsDown(from) || IsDown(to)) return;
    for (auto it = round->knockDowns.rbegin(); it != round->knockDowns.rend(); ++it) {
      if (it->fighter != fighter) continue;
      if (!it->countedOut) it->gotUp = true;
      break;
    }
  }

  // The count's announcements: state n - 1 shows the count n, 20 + n - 1
  // the count cleared at n (the fighter up), 60 + n - 1 the count that
  // finishes at n; each over the fighter down last.
  void TakeCount(const FightLine& l, Round* round, const Match& match) {
    if (IntField(l, 0) != kCountLayout || match.Settled() || round->knockDowns.empty()) return;
    const int state = IntField(l, 1);
    int n = -1;
    if (state >= 0 && state < 20) n = state + 1;
    if (state >= 20 && state < 40) n = state - 19;
    if (state >= 60 && state < 80) n = state - 59;
    KnockDown& down = round->knockDowns.back();
    if (n > down.highestCount) down.highestCount = n;
    // The count cleared: the fighter is up, though its engagement's rise
    // plays in the down action's own id.
    if (state >= 20 && state < 40 && !down.countedOut) down.gotUp = true;
  }

  // The announcer's layout of the referee's count.
  static constexpr int kCountLayout = 4;
  state_records::Records results_;
  size_t nextResult_ = 0;
  bool fromState_ = false;
  int lastFrame_ = -1;
  int pendingLevel_[2] = {-1, -1};
  float pendingPose_[2][2] = {{-1.0f, -1.0f}, {-1.0f, -1.0f}};
  // Each fighter's blow (in the current round's) whose reaction is to come.
  int awaitingReaction_[2] = {-1, -1};
  // Each fighter's special blow whose damage reaction is to come.
  bool awaitingSpecial_[2] = {false, false};
};

}  // namespace detail

// The matches the log tells of, in order.
inline std::vector<Match> ReadMatches(const std::string& log) {
  detail::Reader reader;
  for (const FightLine& l : FightLines(log)) reader.Take(l);
  return reader.matches;
}

// The matches of a run with its state records: the rounds from the log, and
// each match's result, decision, end screens and record from the records of
// its part (state_records::Matches, which begins at the same fight).
inline std::vector<Match> ReadMatches(const std::string& log, const state_records::Records& state) {
  namespace kind = state_records::kind;
  detail::Reader reader;
  reader.TakeResultsFromState(state);
  for (const FightLine& l : FightLines(log)) reader.Take(l);
  reader.Finish();
  std::vector<Match> matches = std::move(reader.matches);
  const std::vector<state_records::Records> parts = state_records::Matches(state);
  for (size_t k = 0; k < matches.size() && k < parts.size(); ++k) {
    Match& m = matches[k];
    const state_records::Records& part = parts[k];
    for (const state_records::Record& r : state_records::Of(part, kind::kDecision)) {
      m.decision[0] = int(r.Int("first"));
      m.decision[1] = int(r.Int("second"));
      m.how = "decision on points";
    }
    for (const state_records::Record& r : state_records::Of(part, kind::kVictory))
      m.victoryWinner = int(r.Int("winner"));
    for (const state_records::Record& r : state_records::Of(part, kind::kWinnerScreen))
      m.winnerScreen = int(r.Int("fighter"));
    for (const state_records::Record& r : state_records::Where(part, kind::kResults, "fighter", "0"))
      m.resultsOutcome = r.Word("outcome");
    for (const state_records::Record& r : state_records::Where(part, kind::kRecord, "record", "0")) {
      m.recordOutcome = r.Word("outcome");
      m.recordWins = int(r.Int("wins"));
      m.recordLosses = int(r.Int("losses"));
    }
  }
  return matches;
}

// --- the summary --------------------------------------------------------------

// "2100 x3, 2105 x1" of the blows given, and their grades.
inline std::string ReactionsOf(const std::vector<Blow>& blows) {
  std::map<int, int> ids;
  std::map<std::string, int> grades;
  for (const Blow& b : blows) {
    ++ids[b.reaction];
    ++grades[GradeOf(b.reaction)];
  }
  std::string text;
  for (const auto& [id, n] : ids) text += fmt::format("{}{} x{}", text.empty() ? "" : ", ", id, n);
  std::string graded;
  for (const auto& [grade, n] : grades)
    graded += fmt::format("{}{} {}", graded.empty() ? "" : ", ", n, grade);
  return text.empty() ? "none" : text + " (" + graded + ")";
}

// "51 x3, 12 x20" of the moves given.
inline std::string MovesOf(const std::vector<Move>& moves) {
  std::map<int, int> ids;
  for (const Move& m : moves) ++ids[m.move];
  std::string text;
  for (const auto& [id, n] : ids) text += fmt::format("{}{} x{}", text.empty() ? "" : ", ", id, n);
  return text.empty() ? "none" : text;
}

// The console's frames a second (the fixed clock's refresh).
inline constexpr float kFramesPerSecond = 60.0f;

// The match told in a few lines, for a test's output.
inline std::string Summary(const Match& m) {
  std::string s;
  if (m.Settled()) {
    s += fmt::format("fighter {} beats fighter {} by {} in round {} (bout end {}", m.winner, m.loser,
                     m.how.empty() ? "?" : m.how, m.endRound, m.boutEnd);
    if (m.decision[0] >= 0) s += fmt::format(", cards {} to {}", m.decision[0], m.decision[1]);
    s += ")\n";
  } else {
    s += "no result\n";
  }
  s += fmt::format(
      "  levels {} and {}; victory names {}, winner screen {}, results {}, record {} (wins {}, "
      "losses {})\n",
      m.level[0], m.level[1], m.victoryWinner, m.winnerScreen, m.resultsOutcome, m.recordOutcome,
      m.recordWins, m.recordLosses);
  for (const Round& r : m.rounds) {
    s += fmt::format(
        "  round {}, frames {} to {}: condition {:.1f} of {:.1f} and {:.1f} of {:.1f} at its start\n",
        r.number, r.beginFrame, r.endFrame, r.condition[0], r.conditionMax[0], r.condition[1],
        r.conditionMax[1]);
    for (int a = 0; a < 2; ++a) {
      const std::vector<Blow> blows = r.BlowsOf(a);
      s += fmt::format("    fighter {} lands {} blows ({} guarded, {} softened by the other's guard): {}\n",
                       a, blows.size(), r.GuardedBlowsOf(a), r.softened[1 - a], ReactionsOf(blows));
    }
    for (int k = 0; k < 2; ++k)
      s += fmt::format("    fighter {} takes {} special blows ({} in its own attack), {} damage reactions\n",
                       k, r.special[k], r.specialAbsorbed[k], r.damageReactions[k]);
    for (const KnockDown& k : r.knockDowns)
      s += fmt::format("    fighter {} down {:.1f} s into the round: counted to {}, {}\n", k.fighter,
                       float(k.frame - r.beginFrame) / kFramesPerSecond, k.highestCount,
                       k.gotUp ? "got up" : (k.countedOut ? "counted out" : "stayed down"));
    s += fmt::format("    the computer's moves: {}\n", MovesOf(r.moves));
  }
  return s;
}

}  // namespace fight_reader
