// The state records a run of `gorvane` wrote (ZORN_TEST_STATE,
// runtime/xapi/xtest_state.h), read through one parser: what the game
// settled, as its own values, for the process tests to check instead of
// its log's words.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/xapi/xtest_state.h"

namespace state_records {

namespace kind = zorn::xapi::state_record;

// One line: "<frame> <kind> name=value ...".
struct Record {
  int frame = -1;  // -1: before the first frame
  std::string kind;
  std::vector<std::pair<std::string, std::string>> fields;

  bool Has(std::string_view name) const {
    for (const auto& [n, v] : fields)
      if (n == name) return true;
    return false;
  }
  // The field's word; a missing field fails the test and reads as "".
  std::string Word(std::string_view name) const {
    for (const auto& [n, v] : fields)
      if (n == name) return v;
    ADD_FAILURE() << "the " << kind << " record has no field " << name << ": " << Text();
    return {};
  }
  // The field as a number (a hexadecimal one with its 0x); one that is
  // missing or no number fails the test and reads as -1.
  long long Int(std::string_view name) const {
    const std::string word = Word(name);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || errno != 0) {
      ADD_FAILURE() << "the " << kind << " record's " << name << " is no number: " << Text();
      return -1;
    }
    return v;
  }
  // The kind and the fields as the line gives them, without the frame.
  std::string Body() const {
    std::string text = kind;
    for (const auto& [n, v] : fields) text += " " + n + "=" + v;
    return text;
  }
  std::string Text() const {
    return (frame < 0 ? std::string(kind::kNone) : std::to_string(frame)) + " " + Body();
  }
};

using Records = std::vector<Record>;

// The records of a state file's text; a line that is not a record fails the
// test with its number and is left out.
inline Records Parse(const std::string& text) {
  Records records;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::istringstream words(line);
    std::string frame;
    Record r;
    if (!(words >> frame >> r.kind)) {
      ADD_FAILURE() << "state line " << number << " is no record: \"" << line << "\"";
      continue;
    }
    if (frame != kind::kNone) {
      char* end = nullptr;
      r.frame = int(std::strtol(frame.c_str(), &end, 10));
      if (*end != '\0' || r.frame < 0) {
        ADD_FAILURE() << "state line " << number << " has no frame: \"" << line << "\"";
        continue;
      }
    }
    bool whole = true;
    for (std::string field; words >> field;) {
      const size_t eq = field.find('=');
      if (eq == std::string::npos || eq == 0) {
        whole = false;
        break;
      }
      r.fields.emplace_back(field.substr(0, eq), field.substr(eq + 1));
    }
    if (!whole) {
      ADD_FAILURE() << "state line " << number << " has a field without its value: \"" << line << "\"";
      continue;
    }
    records.push_back(std::move(r));
  }
  return records;
}

// The records of one kind, in order.
inline Records Of(const Records& records, std::string_view of) {
  Records found;
  for (const Record& r : records)
    if (r.kind == of) found.push_back(r);
  return found;
}

// The records of any of the kinds, in order.
inline Records OfAny(const Records& records, std::initializer_list<std::string_view> kinds) {
  Records found;
  for (const Record& r : records)
    for (std::string_view k : kinds)
      if (r.kind == k) found.push_back(r);
  return found;
}

// The records of the kind whose field `name` is `value`.
inline Records Where(const Records& records, std::string_view of, std::string_view name,
                     std::string_view value) {
  Records found;
  for (const Record& r : records)
    if (r.kind == of && r.Has(name) && r.Word(name) == value) found.push_back(r);
  return found;
}

// The records as text, for a failure's message.
inline std::string Text(const Records& records) {
  std::string text;
  for (const Record& r : records) text += r.Text() + "\n";
  return text;
}

// A screen of the wait catalogue shown ("fight", "mode_menu", ...).
inline bool IsScreen(const Record& r, std::string_view name) {
  return r.kind == kind::kScreen && r.Has("name") && r.Word("name") == name;
}

// The run cut into its matches: each from its first fight's start (the
// first after the match before it settled its result) to the next match's,
// so that a match's part holds its rounds, its result and its end screens.
inline std::vector<Records> Matches(const Records& records) {
  std::vector<Records> matches;
  bool settled = true;
  for (const Record& r : records) {
    if (IsScreen(r, "fight") && settled) {
      matches.emplace_back();
      settled = false;
    }
    if (matches.empty()) continue;
    matches.back().push_back(r);
    if (r.kind == kind::kResult) settled = true;
  }
  return matches;
}

// The sequences the run entered, in order.
inline std::vector<std::string> Sequences(const Records& records) {
  std::vector<std::string> names;
  for (const Record& r : Of(records, kind::kSequence)) names.push_back(r.Word("name"));
  return names;
}

}  // namespace state_records
