// The blows of a run through the real program, read from its debug log: each
// blow the struck fighter grades (its attacker, its action and power, the
// damage it would take and the grade), each one a guard meets, each blow
// that lands with its damage, and the reaction or the flinch each struck
// fighter plays, every one with its frame.
#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log_lines.h"

namespace blow_checks {

// One decided blow: the grade the struck fighter gave it (open: a guard did
// not meet it) or the guarded motion it played (guarded), and what landed.
struct Blow {
  int frame = -1;
  int attacker = -1, struck = -1;
  int action = -1;
  int power = -1, amount = -1, grade = -99;
  bool guarded = false;
  int guardedMotion = -1;
  int damage = -1;        // the damage that landed, -1 none
  int reaction = -1;      // the reaction the struck fighter played on the frame
  bool flinch = false;    // the struck fighter flinched on the frame
  bool absorbed = false;  // the struck fighter took it in its own attack
};

inline int FrameOfLine(const std::string& line) {
  const size_t at = line.rfind(LOGLINE_FRAME_NOTE);
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + sizeof LOGLINE_FRAME_NOTE - 1);
}

// The lines of `text`.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The blows of `text` in order (their grade or guard lines), then their
// landings, reactions and flinches joined to them by their frame and
// fighters (the landing of a guarded blow comes before its guard's line).
inline std::vector<Blow> Blows(const std::string& text) {
  const std::vector<std::string> lines = TextLines(text);
  std::vector<Blow> blows;
  for (const std::string& line : lines) {
    Blow b;
    size_t at = line.find(LOGLINE_HIT_GRADE_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at,
                    LOGLINE_HIT_GRADE_START "%d takes fighter %d's blow (%d, power %d): %d, grade %d",
                    &b.struck, &b.attacker, &b.action, &b.power, &b.amount, &b.grade) == 6) {
      b.frame = FrameOfLine(line);
      blows.push_back(b);
      continue;
    }
    at = line.find(LOGLINE_GUARD_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, LOGLINE_GUARD_START "%d guards fighter %d's blow (%d), softened: %d",
                    &b.struck, &b.attacker, &b.action, &b.guardedMotion) == 4) {
      b.frame = FrameOfLine(line);
      b.guarded = true;
      blows.push_back(b);
    }
  }
  auto find = [&blows](int frame, int attacker, int struck) -> Blow* {
    for (Blow& b : blows)
      if (b.frame == frame && b.struck == struck && (attacker < 0 || b.attacker == attacker)) return &b;
    return nullptr;
  };
  for (const std::string& line : lines) {
    int attacker = -1, struck = -1, value = -1;
    size_t at = line.find(LOGLINE_HIT_LANDS_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, LOGLINE_HIT_LANDS_START "%d lands a blow of %d on fighter %d",
                    &attacker, &value, &struck) == 3) {
      if (Blow* blow = find(FrameOfLine(line), attacker, struck)) blow->damage = value;
      continue;
    }
    at = line.find(LOGLINE_HIT_REACTION_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, LOGLINE_HIT_REACTION_START "%d plays %d for fighter %d", &struck,
                    &value, &attacker) == 3) {
      if (Blow* blow = find(FrameOfLine(line), attacker, struck)) blow->reaction = value;
      continue;
    }
    at = line.find(LOGLINE_HIT_ABSORBED_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, LOGLINE_HIT_ABSORBED_START "%d takes fighter %d", &struck,
                    &attacker) == 2) {
      if (Blow* blow = find(FrameOfLine(line), attacker, struck)) blow->absorbed = true;
      continue;
    }
    at = line.find(LOGLINE_HIT_FLINCH_START);
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, LOGLINE_HIT_FLINCH_START "%d", &struck) == 1) {
      if (Blow* blow = find(FrameOfLine(line), -1, struck)) blow->flinch = true;
    }
  }
  return blows;
}

inline std::string Describe(const Blow& b) {
  return fmt::format(
      "frame {}: fighter {}'s {} on fighter {}: power {}, amount {}, grade {}, guarded {} ({}), "
      "damage {}, reaction {}, flinch {}, absorbed {}",
      b.frame, b.attacker, b.action, b.struck, b.power, b.amount, b.grade, b.guarded, b.guardedMotion,
      b.damage, b.reaction, b.flinch, b.absorbed);
}

}  // namespace blow_checks
