/*
 * Keeps one process-wide table of named flags and settles which of several competing sources gives
 * a flag its value. Command line, environment, configuration file and direct sets meet in
 * SetFromSource, which hands the text to ApplyLocked for a registered flag and parks it as pending
 * for an unknown name, until RegisterFlag picks it up. Arguments and configuration can therefore
 * be read before their flags exist, while ApplyEnvironment looks up names that are already
 * registered. The shared state sits in one registry behind a recursive mutex, and change callbacks
 * are gathered under the lock and run after the function has released it. Start-up input that is
 * refused does not stop the program: it becomes a problem record, collected by TakeFlagProblems
 * and worded by DescribeFlagProblem.
 */
#include "runtime/cvar.h"

#include <fmt/format.h>
#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <type_traits>

namespace zorn::cvar {
namespace {

// A registered flag. The value itself is not kept here: it is reached through the entry's set and
// get functions.
struct Flag {
  FlagId id = 0;
  FlagEntry entry;
  // Source of the last stored value. ApplyLocked compares it with the next source, so a weaker one
  // cannot overwrite a stronger one.
  FlagSource source = FlagSource::kDefault;
};

// A value given for a name that is not registered yet, with what is needed to apply or report it
// later.
struct PendingValue {
  std::string value;
  FlagSource source;
  std::filesystem::path file;  // the configuration file it came from, if any
};

// Tied to a flag by name, not by id, so a subscription can be made before the flag is registered
// and outlives its removal.
struct ChangeSubscription {
  std::string name;
  ChangeCallback callback;
};

// The state shared by the functions below, to be touched with the mutex held. The mutex is
// recursive because flag setters and getters run under it and may call back into this API on the
// same thread.
struct Registry {
  std::recursive_mutex mutex;
  std::map<std::string, Flag, std::less<>> flags;
  // Holds at most one value per name, the strongest seen so far. Registration of the flag removes
  // it.
  std::map<std::string, PendingValue, std::less<>> pending;
  std::vector<FlagProblem> problems;
  // Names TakeFlagProblems has already reported as unknown. Their pending values stay, so without
  // this set each call would report them again.
  std::set<std::string, std::less<>> reportedUnknown;
  // The configuration file LoadConfig is reading, for its problems.
  std::filesystem::path loadingConfig;
  std::map<uint64_t, ChangeSubscription> callbacks;
  // Counting starts at 1, which leaves the 0 of a default Flag free to mean no id yet.
  FlagId nextId = 1;
  uint64_t nextCallbackId = 1;
};

// Never destroyed: flag registrars unregister from static destructors.
Registry& TheRegistry() {
  // A function-local static is built on first use, so registrars in other source files can run
  // during static initialisation, whatever order those files are initialised in.
  static Registry* r = new Registry();
  return *r;
}

// Strips white space at both ends; text of white space alone gives an empty string. The casts
// matter because std::isspace is undefined for negative char values.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Parses sign and magnitude apart, so decimal and hexadecimal share one path for signed and
// unsigned types: "-0x10" gives -16. White space around the number is allowed, anything else left
// over is refused, and out is written only on success.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  int base = 10;
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  // std::from_chars takes no "0x" prefix, so it is cut off here. At least one digit must follow: a
  // bare "0x" stays in base 10 and fails because the x is left over.
  if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    base = 16;
    first += 2;
  }
  if (first == last) return false;
  unsigned long long magnitude = 0;
  // The target is unsigned, so from_chars refuses a second sign as in "+-5". A number too large
  // for 64 bits comes back as an error, not as a wrapped value.
  auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
  if (ec != std::errc() || ptr != last) return false;
  if constexpr (std::is_signed_v<T>) {
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive. For int32_t the limit is
    // 2147483647, or 2147483648 after a minus sign, so "-2147483648" is accepted.
    unsigned long long limit =
        negative ? static_cast<unsigned long long>(static_cast<U>(std::numeric_limits<T>::max())) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (magnitude > limit) return false;
    // Negation is done in the unsigned type, since negating the smallest signed value as a signed
    // number would overflow.
    out = negative ? static_cast<T>(0 - static_cast<U>(magnitude)) : static_cast<T>(magnitude);
  } else {
    // "-0" is still zero and is accepted for unsigned types; other negative numbers are refused.
    if (negative && magnitude != 0) return false;
    if (magnitude > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(magnitude);
  }
  return true;
}

// Tells the sources whose refused or unknown values are kept as problems. For other sources the
// caller learns of a refusal from the false result alone.
bool IsStartUpSource(FlagSource source) {
  return source == FlagSource::kConfig || source == FlagSource::kEnvironment ||
         source == FlagSource::kCommandLine;
}

// What the entry expects when the text is none of its values; empty when
// the text is one (its type's parse is the setter's own).
std::string Refusal(const FlagEntry& entry, const std::string& text) {
  // Choices are compared exactly, without trimming or folding case, so " info" does not match
  // "info".
  if (!entry.choices.empty() &&
      std::find(entry.choices.begin(), entry.choices.end(), text) == entry.choices.end()) {
    std::string list;
    // An empty choice is shown as two quote marks, otherwise the list would have a gap where it
    // stands.
    for (const std::string& c : entry.choices) list += (list.empty() ? "" : ", ") + (c.empty() ? "\"\"" : c);
    return "one of " + list;
  }
  if (entry.minValue || entry.maxValue) {
    double value = 0;
    int64_t whole = 0;
    bool number = false;
    // Integers are tried first for any kind, which lets hexadecimal text be range-checked too.
    // Only a double flag goes on to strtod, so "2.5" for an integer flag skips the range and is
    // left to its setter.
    if (ParseInteger(text, whole)) {
      value = double(whole);
      number = true;
    } else if (entry.kind == kFlagDouble) {
      std::string t = Trim(text);
      char* end = nullptr;
      value = std::strtod(t.c_str(), &end);
      number = !t.empty() && end == t.c_str() + t.size();
    }
    // Both bounds are inclusive. Text that is no number leaves value at 0, which can look too low:
    // with a minimum of 1, "abc" sets low, and only the number test below keeps it from being
    // reported as out of range.
    const bool low = entry.minValue && value < double(*entry.minValue);
    const bool high = entry.maxValue && value > double(*entry.maxValue);
    if (number && (low || high)) {
      if (entry.minValue && entry.maxValue)
        return fmt::format("a number from {} to {}", *entry.minValue, *entry.maxValue);
      if (entry.minValue) return fmt::format("a number of at least {}", *entry.minValue);
      return fmt::format("a number of at most {}", *entry.maxValue);
    }
  }
  // Runs last, on text that has passed the choices and the range. What it returns must fit after
  // "the value is not", as DescribeFlagProblem puts it there.
  if (entry.check) return entry.check(text);
  return {};
}

// Applies a value to a registered flag unless a stronger source set it.
// Answers whether it was stored; callbacks to run are appended. A start-up
// source's text that the flag refuses is kept as a problem.
bool ApplyLocked(Flag& flag, const std::string& value, FlagSource source, const std::filesystem::path& file,
                 std::vector<std::pair<ChangeCallback, std::string>>& toCall) {
  // An equal source passes, so the later of two values from the same source wins: "--width=1
  // --width=2" ends at 2.
  if (source < flag.source) return false;
  const std::string refusal = Refusal(flag.entry, value);
  // The setter runs only when the refusal is empty. If the setter itself says no, detail stays
  // empty, and DescribeFlagProblem then reports a value that does not parse.
  if (!refusal.empty() || !flag.entry.set || !flag.entry.set(value)) {
    if (IsStartUpSource(source)) {
      FlagProblem problem;
      problem.kind = FlagProblem::Kind::kBadValue;
      problem.source = source;
      problem.name = flag.entry.name;
      problem.value = value;
      // Read after the refusal, so it is the value the flag goes on using.
      problem.kept = flag.entry.get ? flag.entry.get() : std::string();
      problem.file = file;
      problem.detail = refusal;
      TheRegistry().problems.push_back(std::move(problem));
    }
    return false;
  }
  // Reached only after a successful set: a refused strong value must not lock out weaker sources
  // that come later.
  flag.source = source;
  // Copies the callbacks so they can run once the lock is gone, even if one is unregistered
  // meanwhile. They follow id order, which is the order of registration, and are queued even when
  // the new value equals the old.
  for (auto& [id, sub] : TheRegistry().callbacks)
    if (sub.name == flag.entry.name) toCall.emplace_back(sub.callback, value);
  return true;
}

// To be called outside the caller's own lock scope, so that a callback that waits for another
// thread does not hold up that thread's use of the registry.
void RunCallbacks(std::string_view name, std::vector<std::pair<ChangeCallback, std::string>>& toCall) {
  for (auto& [cb, value] : toCall)
    if (cb) cb(name, value);
}

// The common way in for a value by name. True means stored; false covers a refused value, a
// stronger source already in place, and a name that is not registered, whose value may still be
// waiting in pending.
bool SetFromSource(std::string_view name, std::string_view value, FlagSource source) {
  Registry& r = TheRegistry();
  std::vector<std::pair<ChangeCallback, std::string>> toCall;
  std::string flagName(name);
  {
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    std::filesystem::path file = source == FlagSource::kConfig ? r.loadingConfig : std::filesystem::path();
    auto it = r.flags.find(name);
    if (it == r.flags.end()) {
      // Not registered yet: keep the strongest value for its registration.
      auto p = r.pending.find(name);
      // The same rule as in ApplyLocked: an equal or stronger source replaces the waiting value, a
      // weaker one is dropped.
      if (p == r.pending.end() || p->second.source <= source)
        r.pending[flagName] = PendingValue{std::string(value), source, std::move(file)};
      return false;
    }
    if (!ApplyLocked(it->second, std::string(value), source, file, toCall)) return false;
  }
  RunCallbacks(flagName, toCall);
  return true;
}

// Turns a parsed node into the text a flag setter takes. Strings come out without their quotes,
// and a table such as a = 1, b = 2 becomes "{ a = 1, b = 2 }".
std::string TomlValueText(const toml::node& node) {
  if (auto s = node.as_string()) return s->get();
  if (auto b = node.as_boolean()) return b->get() ? "true" : "false";
  if (auto i = node.as_integer()) return std::to_string(i->get());
  if (auto f = node.as_floating_point()) return fmt::format("{}", f->get());
  // A table as an inline one, its values as below.
  if (const toml::table* table = node.as_table()) {
    std::string out;
    for (auto&& [key, value] : *table)
      out += (out.empty() ? "{ " : ", ") + std::string(key.str()) + " = " + TomlValueText(value);
    return out.empty() ? "{}" : out + " }";
  }
  // Dates, times and arrays as the file writes them, on one line.
  std::ostringstream text;
  node.visit([&](const auto& value) { text << toml::toml_formatter(value, toml::format_flags::none); });
  std::string out;
  for (char c : text.str()) out += c == '\n' ? ' ' : c;
  return out;
}

// What a registered flag's kind wants of a value of the configuration file
// whose TOML type is another ("game_data_root = 123"); empty when the type
// fits or the flag is not registered.
std::string TomlTypeRefusal(const std::string& name, const toml::node& node) {
  int32_t kind = 0;
  {
    // The lock covers the lookup alone; the kind is copied out, so the type test below needs no
    // registry access.
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    auto it = TheRegistry().flags.find(name);
    if (it == TheRegistry().flags.end()) return {};
    kind = it->second.entry.kind;
  }
  switch (kind) {
    case kFlagBool:
      // Stricter than ParseBool: a configuration file must say true or false, while 1 or "yes" is
      // refused here although the command line takes both.
      return node.is_boolean() ? std::string() : "true or false";
    case kFlagInt32:
    case kFlagUInt32:
    case kFlagInt64:
    case kFlagUInt64:
      return node.is_integer() ? std::string() : "a whole number";
    case kFlagDouble:
      // Takes integers as well as floating-point values, so a double flag can be written as 3
      // without a decimal point.
      return node.is_number() ? std::string() : "a number";
    default:
      return node.is_string() ? std::string() : "a text in quotes";
  }
}

// The parser quotes what it saw, line breaks included: kept on one line.
std::string OneLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (static_cast<unsigned char>(c) < 0x20)
      out += '?';
    else
      out += c;
  }
  return out;
}

// The log category table's levels: each a text the log_level flag takes.
// A level that is none is said once; the category keeps the log's level.
void CheckLogCategories(const toml::table& categories) {
  // Held for the whole loop, because choices refers into the registered flag's entry.
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  auto level = TheRegistry().flags.find("log_level");
  // Without a registered log_level flag there is no list to check against, so the table passes
  // unchecked.
  if (level == TheRegistry().flags.end()) return;
  const std::vector<std::string>& choices = level->second.entry.choices;
  for (auto&& [key, node] : categories) {
    const toml::value<std::string>* text = node.as_string();
    if (text != nullptr &&
        (choices.empty() || std::find(choices.begin(), choices.end(), text->get()) != choices.end()))
      continue;
    FlagProblem problem;
    problem.kind = FlagProblem::Kind::kBadLogLevel;
    problem.source = FlagSource::kConfig;
    problem.name = std::string(key.str());
    // Text gets its quotes back, so the message shows a string "3" and a number 3 differently.
    problem.value = text != nullptr ? "\"" + text->get() + "\"" : TomlValueText(node);
    problem.file = TheRegistry().loadingConfig;
    std::string list;
    for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + c;
    problem.detail = "one of " + list + " in quotes";
    TheRegistry().problems.push_back(std::move(problem));
  }
}

}  // namespace

// Ignores case and surrounding white space. Text outside the two lists returns false and leaves
// out as it was.
bool ParseBool(std::string_view text, bool& out) {
  std::string t = Trim(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (t == "1" || t == "true" || t == "yes" || t == "on") {
    out = true;
    return true;
  }
  if (t == "0" || t == "false" || t == "no" || t == "off") {
    out = false;
    return true;
  }
  return false;
}

// Takes the flags out of the arguments and returns the rest in order, without the program name.
// The first "--" ends the flags and is dropped itself: "--a=1 x -- --b=2" sets a and returns "x"
// and "--b=2".
std::vector<std::string> Init(int argc, char** argv) {
  std::vector<std::string> rest;
  bool flagsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? std::string_view(argv[i]) : std::string_view();
    // A flag needs two dashes and at least one more character, so "-v" and "-" go to the rest.
    if (flagsEnded || arg.size() < 3 || arg.substr(0, 2) != "--") {
      if (!flagsEnded && arg == "--") {
        flagsEnded = true;
        continue;
      }
      rest.emplace_back(arg);
      continue;
    }
    std::string_view body = arg.substr(2);
    size_t eq = body.find('=');
    // "--=x" names no flag and is passed on like a plain argument.
    if (eq == 0) {
      rest.emplace_back(arg);
      continue;
    }
    if (eq == std::string_view::npos) {
      // A flag takes its value after "=": a lone name is said, not guessed.
      FlagProblem problem;
      problem.kind = FlagProblem::Kind::kNoValue;
      problem.name = std::string(body);
      std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
      TheRegistry().problems.push_back(std::move(problem));
      continue;
    }
    // Splits at the first "=", so "--filter=a=b" gives the value "a=b", and "--filter=" gives an
    // empty value rather than a missing one.
    SetFromSource(body.substr(0, eq), body.substr(eq + 1), FlagSource::kCommandLine);
  }
  return rest;
}

// Looks up a variable for each flag registered at the time of the call; log_level is read from
// ZORN_LOG_LEVEL. Flags registered later are not looked up by this call.
void ApplyEnvironment() {
  // The names are copied first because setters and callbacks may register or remove flags, which
  // must not happen to the map while it is being walked.
  std::vector<std::string> names;
  {
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    for (auto& [name, flag] : TheRegistry().flags) names.push_back(name);
  }
  for (const std::string& name : names) {
    std::string var = "ZORN_" + name;
    std::transform(var.begin(), var.end(), var.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // A variable that is set but empty still counts as a value and is passed on.
    if (const char* value = std::getenv(var.c_str())) SetFromSource(name, value, FlagSource::kEnvironment);
  }
}

// Returns false when the file cannot be opened or parsed, and then no flag is touched. Refused
// single values do not change the result: they are recorded as problems and the remaining keys are
// still applied.
bool LoadConfig(const std::filesystem::path& path) {
  toml::table table;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  std::ifstream in;
  // The type is tested before opening because on some platforms a stream opens a folder without
  // error and fails only on reading.
  if (!ec && std::filesystem::is_regular_file(status)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    FlagProblem problem;
    problem.kind = FlagProblem::Kind::kUnreadableConfigFile;
    problem.source = FlagSource::kConfig;
    problem.file = path;
    problem.detail = ec                                          ? ec.message()
                     : std::filesystem::is_directory(status)     ? std::string("it is a folder")
                     : !std::filesystem::is_regular_file(status) ? std::string("it is not a file")
                                                                 : std::string(std::strerror(errno));
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    TheRegistry().problems.push_back(std::move(problem));
    return false;
  }
  try {
    // The whole file is parsed before the first flag is set, so a syntax error near its end cannot
    // leave half the file applied.
    table = toml::parse(in, path.string());
  } catch (const toml::parse_error& error) {
    FlagProblem problem;
    problem.kind = FlagProblem::Kind::kBadConfigFile;
    problem.source = FlagSource::kConfig;
    problem.file = path;
    problem.line = error.source().begin.line;
    problem.column = error.source().begin.column;
    problem.detail = OneLine(error.description());
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    TheRegistry().problems.push_back(std::move(problem));
    return false;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    // Set before the values are applied, so that SetFromSource and CheckLogCategories can record
    // which file a value came from.
    TheRegistry().loadingConfig = path;
  }
  // Passes itself along as an argument because a lambda cannot name itself. A top-level table only
  // groups flags and its name is dropped: width = 5 under [render] sets the flag width. A table
  // one level further down is treated as a value.
  auto applyTable = [](const toml::table& t, auto&& self, int depth) -> void {
    for (auto&& [key, node] : t) {
      std::string name(key.str());
      if (const toml::table* sub = node.as_table(); sub != nullptr && depth == 0) {
        if (name == std::string(kLogCategoryTableName))
          CheckLogCategories(*sub);
        else
          self(*sub, self, depth + 1);
        continue;
      }
      // A value of no flag's type (an array, a date, a table within a
      // table) is refused by the flag of its name, or unknown.
      if (const std::string expected = TomlTypeRefusal(name, node); !expected.empty()) {
        std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
        auto it = TheRegistry().flags.find(name);
        FlagProblem problem;
        problem.kind = FlagProblem::Kind::kBadValue;
        problem.source = FlagSource::kConfig;
        problem.name = name;
        problem.value = TomlValueText(node);
        if (it != TheRegistry().flags.end() && it->second.entry.get) problem.kept = it->second.entry.get();
        problem.file = TheRegistry().loadingConfig;
        problem.detail = expected;
        TheRegistry().problems.push_back(std::move(problem));
        continue;
      }
      // An unregistered name arrives here too, since its type cannot be judged yet, and ends up in
      // pending.
      SetFromSource(name, TomlValueText(node), FlagSource::kConfig);
    }
  };
  applyTable(table, applyTable, 0);
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  // Cleared so that a later set from the configuration source is not credited to this file.
  TheRegistry().loadingConfig.clear();
  return true;
}

// Adds a flag and at once applies a value that was waiting for its name. Returns nothing for an
// empty name, a missing setter or getter, or a name already taken; the earlier flag then stays as
// it is.
std::optional<FlagId> RegisterFlag(FlagEntry entry) {
  Registry& r = TheRegistry();
  std::vector<std::pair<ChangeCallback, std::string>> toCall;
  std::string name = entry.name;
  FlagId id;
  {
    std::lock_guard<std::recursive_mutex> lock(r.mutex);
    if (name.empty() || !entry.set || !entry.get || r.flags.count(name)) return std::nullopt;
    id = r.nextId++;
    Flag& flag = r.flags[name];
    flag.id = id;
    flag.entry = std::move(entry);
    auto p = r.pending.find(name);
    if (p != r.pending.end()) {
      PendingValue pending = std::move(p->second);
      // Removed before it is applied, so a refused value is reported as a bad value and not as an
      // unknown flag as well.
      r.pending.erase(p);
      ApplyLocked(flag, pending.value, pending.source, pending.file, toCall);
    }
  }
  RunCallbacks(name, toCall);
  return id;
}

// Drops the flag with its source. Change subscriptions for the name remain and work again if it is
// registered anew.
bool UnregisterFlag(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  auto it = TheRegistry().flags.find(name);
  if (it == TheRegistry().flags.end()) return false;
  TheRegistry().flags.erase(it);
  return true;
}

bool SetFlagByName(std::string_view name, std::string_view value, FlagSource source) {
  return SetFromSource(name, value, source);
}

void NoteIgnoredArgument(std::string_view argument) {
  FlagProblem problem;
  problem.kind = FlagProblem::Kind::kIgnoredArgument;
  problem.value = std::string(argument);
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  TheRegistry().problems.push_back(std::move(problem));
}

// Hidden flags answer here too; the hidden mark matters to ListFlags.
std::optional<std::string> GetFlagValue(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  auto it = TheRegistry().flags.find(name);
  if (it == TheRegistry().flags.end()) return std::nullopt;
  return it->second.entry.get();
}

// Getters run under the lock, so one that waits for another thread needing the registry would
// deadlock.
std::vector<FlagInfo> ListFlags() {
  std::vector<FlagInfo> list;
  {
    std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
    for (auto& [name, flag] : TheRegistry().flags) {
      if (flag.entry.hidden) continue;
      list.push_back(FlagInfo{name, flag.entry.kind, flag.entry.category, flag.entry.description,
                              flag.entry.get(), flag.entry.defaultText, flag.source});
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const FlagInfo& a, const FlagInfo& b) {
    return a.category != b.category ? a.category < b.category : a.name < b.name;
  });
  return list;
}

// Edits the entry in place with the lock held. The function must leave the name alone: the map key
// would not follow, and callbacks are matched by the entry's name. True means the flag was found,
// even when fn is empty.
bool ModifyFlag(std::string_view name, const std::function<void(FlagEntry&)>& fn) {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  auto it = TheRegistry().flags.find(name);
  if (it == TheRegistry().flags.end()) return false;
  if (fn) fn(it->second.entry);
  return true;
}

// The id returned is the only handle for UnregisterChangeCallback. The name is not checked against
// the registered flags.
uint64_t RegisterChangeCallback(std::string_view name, ChangeCallback callback) {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  uint64_t id = TheRegistry().nextCallbackId++;
  TheRegistry().callbacks[id] = ChangeSubscription{std::string(name), std::move(callback)};
  return id;
}

void UnregisterChangeCallback(uint64_t id) {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  TheRegistry().callbacks.erase(id);
}

// Hands over the problems gathered so far and empties the list, then adds start-up values still
// waiting for a flag. Best called once the flags are registered, since a name registered later
// would be reported as unknown although its value is applied afterwards.
std::vector<FlagProblem> TakeFlagProblems() {
  Registry& r = TheRegistry();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  std::vector<FlagProblem> problems = std::move(r.problems);
  r.problems.clear();
  for (auto& [name, pending] : r.pending) {
    if (!IsStartUpSource(pending.source) || r.reportedUnknown.count(name)) continue;
    r.reportedUnknown.insert(name);
    FlagProblem problem;
    problem.kind = FlagProblem::Kind::kUnknownFlag;
    problem.source = pending.source;
    problem.name = name;
    problem.value = pending.value;
    problem.file = pending.file;
    problems.push_back(std::move(problem));
  }
  return problems;
}

std::string DescribeFlagProblem(const FlagProblem& problem) {
  // The flag as the user wrote it, so it can be found where it was given.
  std::string given;
  switch (problem.source) {
    case FlagSource::kEnvironment: {
      // Must build the variable name just as ApplyEnvironment does, or the message would point to
      // a variable that was not read.
      std::string var = "ZORN_" + problem.name;
      std::transform(var.begin(), var.end(), var.begin(),
                     [](unsigned char c) { return char(std::toupper(c)); });
      given = fmt::format("{}={} in the environment", var, problem.value);
      break;
    }
    case FlagSource::kConfig:
      given = fmt::format("{} = {} in {}", problem.name, problem.value, problem.file.string());
      break;
    default:
      given = fmt::format("--{}={}", problem.name, problem.value);
      break;
  }
  switch (problem.kind) {
    case FlagProblem::Kind::kBadConfigFile:
      return fmt::format(
          "Configuration file {} does not parse (line {}, column {}: {}); its flags are ignored",
          problem.file.string(), problem.line, problem.column, problem.detail);
    case FlagProblem::Kind::kUnreadableConfigFile:
      return fmt::format("Configuration file {} cannot be read ({}); its flags are ignored",
                         problem.file.string(), problem.detail);
    case FlagProblem::Kind::kUnknownFlag:
      return fmt::format("Unknown flag {} is ignored", given);
    case FlagProblem::Kind::kNoValue:
      return fmt::format("Flag --{0} has no value (flags are given as --{0}=VALUE) and is ignored",
                         problem.name);
    case FlagProblem::Kind::kIgnoredArgument:
      return fmt::format("Argument \"{}\" is no flag (flags are given as --name=VALUE) and is ignored",
                         problem.value);
    case FlagProblem::Kind::kBadLogLevel:
      return fmt::format("Log category {} = {} in {}: the level is not {}; the category keeps the log level",
                         problem.name, problem.value, problem.file.string(), problem.detail);
    // Bad values share the two endings below: with a detail, "the value is not a number from 1 to
    // 8; width stays 4", otherwise "the value does not parse; width stays 4".
    case FlagProblem::Kind::kBadValue:
      break;
  }
  if (!problem.detail.empty())
    return fmt::format("Flag {}: the value is not {}; {} stays {}", given, problem.detail, problem.name,
                       problem.kept);
  return fmt::format("Flag {}: the value does not parse; {} stays {}", given, problem.name, problem.kept);
}

// Puts the sources back to default so that weaker sources can set flags again. The flag values and
// the change subscriptions are left as they are.
void ResetSourcesForTesting() {
  std::lock_guard<std::recursive_mutex> lock(TheRegistry().mutex);
  TheRegistry().pending.clear();
  TheRegistry().problems.clear();
  TheRegistry().reportedUnknown.clear();
  TheRegistry().loadingConfig.clear();
  for (auto& [name, flag] : TheRegistry().flags) flag.source = FlagSource::kDefault;
}

FlagRegistrar::FlagRegistrar(FlagEntry entry) {
  std::string name = entry.name;
  // The name is kept only when registration succeeds. A registrar refused for a duplicate name
  // thus stays nameless, and its destructor does not remove the flag of the one that came first.
  if (RegisterFlag(std::move(entry))) name_ = std::move(name);
}

FlagRegistrar::~FlagRegistrar() {
  if (!name_.empty()) UnregisterFlag(name_);
}

// Does nothing if registration failed. Returns the registrar so that further edits can be chained.
FlagRegistrar& FlagRegistrar::apply_(const std::function<void(FlagEntry&)>& fn) {
  if (!name_.empty()) ModifyFlag(name_, fn);
  return *this;
}

std::function<void(FlagEntry&)> FlagRegistrar::lifecycle(int32_t value) {
  return [value](FlagEntry& e) { e.lifecycle = value; };
}

std::function<void(FlagEntry&)> FlagRegistrar::choices(std::vector<std::string> values) {
  // The editor copies its list instead of moving it out, so the same one can be applied to several
  // entries.
  return [values = std::move(values)](FlagEntry& e) { e.choices = values; };
}

// An absent bound leaves that side open. Both are assigned, so a second range replaces the first
// entirely.
std::function<void(FlagEntry&)> FlagRegistrar::range(std::optional<int64_t> min, std::optional<int64_t> max) {
  return [min, max](FlagEntry& e) {
    e.minValue = min;
    e.maxValue = max;
  };
}

// The function given returns an empty string to accept the text, or words for what it expected. It
// is called from ApplyLocked with the registry locked.
std::function<void(FlagEntry&)> FlagRegistrar::checked(std::function<std::string(const std::string&)> check) {
  return [check = std::move(check)](FlagEntry& e) { e.check = check; };
}

namespace detail {

FlagEntry MakeEntry(std::string name, int32_t kind, std::string category, std::string description,
                    std::function<bool(const std::string&)> set, std::function<std::string()> get,
                    std::string defaultText) {
  FlagEntry e;
  e.name = std::move(name);
  e.kind = kind;
  e.category = std::move(category);
  e.description = std::move(description);
  e.set = std::move(set);
  e.get = std::move(get);
  // A callable that does nothing, so calling setDefault on such an entry is harmless where an
  // empty std::function would throw.
  e.setDefault = [](const std::string&) {};
  e.defaultText = std::move(defaultText);
  return e;
}

bool ParseValue(std::string_view text, bool& out) { return ParseBool(text, out); }
bool ParseValue(std::string_view text, int32_t& out) { return ParseInteger(text, out); }
bool ParseValue(std::string_view text, uint32_t& out) { return ParseInteger(text, out); }
bool ParseValue(std::string_view text, int64_t& out) { return ParseInteger(text, out); }
bool ParseValue(std::string_view text, uint64_t& out) { return ParseInteger(text, out); }
bool ParseValue(std::string_view text, double& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The whole trimmed text must be used up: "1.5x" stops at the x and is refused.
  if (end != t.c_str() + t.size()) return false;
  out = v;
  return true;
}
// Text is taken as it stands, white space included, and cannot fail.
bool ParseValue(std::string_view text, std::string& out) {
  out = std::string(text);
  return true;
}
std::string FormatValue(bool v) { return v ? "true" : "false"; }
std::string FormatValue(int32_t v) { return std::to_string(v); }
std::string FormatValue(uint32_t v) { return std::to_string(v); }
std::string FormatValue(int64_t v) { return std::to_string(v); }
std::string FormatValue(uint64_t v) { return std::to_string(v); }
// fmt writes the shortest text that reads back as the same double, so 0.1 gives "0.1";
// std::to_string would cut it to six decimals.
std::string FormatValue(double v) { return fmt::format("{}", v); }
std::string FormatValue(const std::string& v) { return v; }

}  // namespace detail
}  // namespace zorn::cvar
