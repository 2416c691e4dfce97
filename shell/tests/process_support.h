// Small helpers of the tests that run `gorvane` as a child process.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_lines.h"
#include "runtime/xapi/xtest_frames.h"

namespace process_support {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file's bytes (none when it cannot be read), and bytes written as a
// whole file.
inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFileBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The saved game's file in a user folder (the storage stand-in's content
// folder of the save); empty when there is none.
inline std::filesystem::path SaveFileIn(const std::filesystem::path& users) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(users)) return {};
  for (fs::recursive_directory_iterator it(users, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename() == "data" && it->path().parent_path().extension() == ".sav" &&
        it->is_regular_file())
      return it->path();
  }
  return {};
}

// The word quoted for the shell.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The sequences a run went through, in order, from its frame-hash lines
// ("frame sequence ..."): each sequence once for each stretch it held.
inline std::vector<std::string> SequenceRoad(const std::vector<std::string>& hashLines) {
  std::vector<std::string> road;
  for (const std::string& line : hashLines) {
    std::istringstream in(line);
    std::string frame, sequence;
    in >> frame >> sequence;
    if (road.empty() || road.back() != sequence) road.push_back(sequence);
  }
  return road;
}

// A frame-hash line's sequence word with the spaces around it, for the
// game's own sequence names (kFightSceneSequenceName and the like).
inline std::string SequenceWord(const std::string& name) { return " " + name + " "; }

// The frame-hash line's clock word with the space before it.
inline const std::string kClockWord = std::string(" ") + zorn::xapi::kFrameHashClockWord;

// A pattern for a line of the log line catalogue whose number fields are
// given as {}: each {} captures a number, the rest stands for itself.
inline std::string NumberedLinePattern(const std::string& line) {
  std::string pattern;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "{}") == 0) {
      pattern += "(\\d+)";
      ++i;
      continue;
    }
    if (std::string_view("\\^$.|?*+()[]{}").find(line[i]) != std::string_view::npos) pattern += '\\';
    pattern += line[i];
  }
  return pattern;
}

// The times `part` stands in `text`, the ones that overlap aside.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The frame of the first debug line after `from` that holds `line`
// ("... at frame N"); -1 when there is none.
inline int FrameOf(const std::string& log, const std::string& line, size_t from = 0) {
  const size_t at = log.find(line, from);
  if (at == std::string::npos) return -1;
  const size_t note = log.find(LOGLINE_FRAME_NOTE, at);
  if (note == std::string::npos) return -1;
  return std::atoi(log.c_str() + note + 10);
}

// The frame the run's last wait for `what` (a "wait" line's word: "set_b",
// "mode_menu", ...) ended on, as its log names it (its first with
// `first`); -1 when it names none.
inline int LastWaitEnd(const std::string& log, const std::string& what, bool first = false) {
  const std::string marker = LOGLINE_PAD_SCRIPT_WAITED_FOR + what + LOGLINE_PAD_SCRIPT_UNTIL_FRAME;
  const size_t at = first ? log.find(marker) : log.rfind(marker);
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + marker.size());
}

// The log holds `lines` in order; `who` names the run in a failure.
inline void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines,
                          const std::string& who = {}) {
  size_t at = 0;
  for (const std::string& line : lines) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << (who.empty() ? "" : who + ": ") << line << "\n" << log;
  }
}

// The words of `text`, split at white space (a road file's flags).
inline std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Two runs of one script wrote the same frame-hash files, byte for byte;
// otherwise the failure names the first line they part on.
inline void ExpectSameFrameHashes(const std::string& first, const std::string& second) {
  if (first == second) return;
  const std::vector<std::string> a = Lines(first);
  const std::vector<std::string> b = Lines(second);
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  ADD_FAILURE() << "the runs part at line " << k << ": \"" << (k < a.size() ? a[k] : "") << "\" against \""
                << (k < b.size() ? b[k] : "") << "\"";
}

}  // namespace process_support
