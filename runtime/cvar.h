// The runtime's flag registry. A flag is set, in rising precedence, by its
// default, the TOML configuration file, the environment (ZORN_<NAME>), the
// command line (--name=value) and at run time (SetFlagByName).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorn::cvar {

// Kind codes of FlagEntry::kind.
enum FlagKind : int32_t {
  kFlagBool = 0,
  kFlagInt32 = 1,
  kFlagUInt32 = 2,
  kFlagInt64 = 3,
  kFlagUInt64 = 4,
  kFlagDouble = 5,
  kFlagString = 6,
  kFlagPath = 7,
};

// Where the current value came from; a source never overrides a higher one.
enum class FlagSource : int32_t { kDefault, kConfig, kEnvironment, kCommandLine, kRuntime };

using FlagId = uint32_t;

// The configuration file's table of log category levels (not flags).
inline constexpr std::string_view kLogCategoryTableName = "log_categories";

struct FlagEntry {
  std::string name;
  int32_t kind = kFlagString;
  std::string category;
  std::string description;
  std::function<bool(const std::string&)> set;         // parses and stores; false when refused
  std::function<std::string()> get;                    // the value as text
  std::function<void(const std::string&)> setDefault;  // informs the flag of a new default
  int32_t lifecycle = 0;
  // The values the flag takes beyond its type's parse: one of `choices`
  // (when any), a number within minValue..maxValue, and what `check`
  // accepts (it answers what is expected, e.g. "an IPv4 address", or empty
  // when the text will do). A text refused so is a kBadValue problem.
  std::optional<int64_t> minValue;
  std::optional<int64_t> maxValue;
  std::vector<std::string> choices;
  std::function<std::string(const std::string&)> check;
  std::function<void()> reset;
  std::string defaultText;
  bool hidden = false;
  uint32_t order = 0;
};

// One flag as the settings dialog lists it.
struct FlagInfo {
  std::string name;
  int32_t kind = kFlagString;
  std::string category;
  std::string description;
  std::string value;
  std::string defaultText;
  FlagSource source = FlagSource::kDefault;
};

// Parses --name=value ("--" ends the flags). A lone --name sets nothing: it
// is a kNoValue problem. Values of names not registered yet are kept and
// applied on registration. Answers the other arguments in order, without
// the program name.
std::vector<std::string> Init(int argc, char** argv);
// Reads ZORN_<NAME> (upper case) for every registered flag.
void ApplyEnvironment();
// Loads a TOML file: flags as top-level keys or inside any table except
// the log category table, whose levels are checked against the log_level
// flag's choices (kBadLogLevel problems). False when the file cannot be
// read (a kUnreadableConfigFile problem) or parsed (a kBadConfigFile
// problem then says where).
bool LoadConfig(const std::filesystem::path& path);
// An argument the program takes no use of (not a flag, and beyond its
// positional options): kept as a kIgnoredArgument problem.
void NoteIgnoredArgument(std::string_view argument);

std::optional<FlagId> RegisterFlag(FlagEntry entry);
bool UnregisterFlag(std::string_view name);
bool SetFlagByName(std::string_view name, std::string_view value, FlagSource source = FlagSource::kRuntime);
std::optional<std::string> GetFlagValue(std::string_view name);
// Every registered flag, ordered by category then name.
std::vector<FlagInfo> ListFlags();
// Applies fn to the registered entry of that name under the registry lock.
bool ModifyFlag(std::string_view name, const std::function<void(FlagEntry&)>& fn);

using ChangeCallback = std::function<void(std::string_view name, std::string_view value)>;
// Called with the text given, after each successful set of the flag.
uint64_t RegisterChangeCallback(std::string_view name, ChangeCallback callback);
void UnregisterChangeCallback(uint64_t id);

// What went wrong while the start-up sources (command line, environment,
// configuration file) were read. The run goes on: the flag keeps its
// default or the value of a weaker source.
struct FlagProblem {
  enum class Kind : int32_t {
    kBadValue,              // a registered flag refused the text
    kUnknownFlag,           // no flag of that name is registered
    kBadConfigFile,         // the configuration file does not parse; none of its flags are used
    kUnreadableConfigFile,  // the configuration file is there but cannot be read (a folder, say)
    kNoValue,               // --name without "=value" on the command line
    kIgnoredArgument,       // a command-line word that is no flag
    kBadLogLevel,           // a category of the log category table given no level the log takes
  };
  Kind kind = Kind::kBadValue;
  FlagSource source = FlagSource::kCommandLine;
  std::string name;            // the flag or log category (empty for the file's own problems)
  std::string value;           // the text given
  std::string kept;            // kBadValue: the flag's value after the refusal
  std::filesystem::path file;  // kConfig sources: the configuration file
  uint32_t line = 0;           // kBadConfigFile: where the parser stopped (1-based)
  uint32_t column = 0;
  // kBadConfigFile and kUnreadableConfigFile: the parser's or the file
  // system's words; kBadValue and kBadLogLevel: what is expected, if known.
  std::string detail;
};
// Answers, and forgets, the problems met so far in the order met. Names
// given but still not registered are reported here as unknown, once (their
// values stay kept for a later registration).
std::vector<FlagProblem> TakeFlagProblems();
// One line that names the flag (as it was given) or the file, with the
// parser's line and column.
std::string DescribeFlagProblem(const FlagProblem& problem);

// Forgets every value not yet applied, every source mark and every problem
// (tests).
void ResetSourcesForTesting();

bool ParseBool(std::string_view text, bool& out);

// Keeps the name of a flag the registry accepted; unregisters it when
// destroyed.
class FlagRegistrar {
 public:
  explicit FlagRegistrar(FlagEntry entry);
  ~FlagRegistrar();
  FlagRegistrar(const FlagRegistrar&) = delete;
  FlagRegistrar& operator=(const FlagRegistrar&) = delete;

  FlagRegistrar& apply_(const std::function<void(FlagEntry&)>& fn);
  static std::function<void(FlagEntry&)> lifecycle(int32_t value);
  // The flag takes only these texts.
  static std::function<void(FlagEntry&)> choices(std::vector<std::string> values);
  // The flag's number lies within min..max (either may be absent).
  static std::function<void(FlagEntry&)> range(std::optional<int64_t> min, std::optional<int64_t> max);
  // The flag's text passes `check` (see FlagEntry::check).
  static std::function<void(FlagEntry&)> checked(std::function<std::string(const std::string&)> check);
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

namespace detail {
FlagEntry MakeEntry(std::string name, int32_t kind, std::string category, std::string description,
                    std::function<bool(const std::string&)> set, std::function<std::string()> get,
                    std::string defaultText);
bool ParseValue(std::string_view text, bool& out);
bool ParseValue(std::string_view text, int32_t& out);
bool ParseValue(std::string_view text, uint32_t& out);
bool ParseValue(std::string_view text, int64_t& out);
bool ParseValue(std::string_view text, uint64_t& out);
bool ParseValue(std::string_view text, double& out);
bool ParseValue(std::string_view text, std::string& out);
std::string FormatValue(bool v);
std::string FormatValue(int32_t v);
std::string FormatValue(uint32_t v);
std::string FormatValue(int64_t v);
std::string FormatValue(uint64_t v);
std::string FormatValue(double v);
std::string FormatValue(const std::string& v);
template <typename T>
struct KindOf;
template <>
struct KindOf<bool> {
  static constexpr int32_t value = kFlagBool;
};
template <>
struct KindOf<int32_t> {
  static constexpr int32_t value = kFlagInt32;
};
template <>
struct KindOf<uint32_t> {
  static constexpr int32_t value = kFlagUInt32;
};
template <>
struct KindOf<int64_t> {
  static constexpr int32_t value = kFlagInt64;
};
template <>
struct KindOf<uint64_t> {
  static constexpr int32_t value = kFlagUInt64;
};
template <>
struct KindOf<double> {
  static constexpr int32_t value = kFlagDouble;
};
template <>
struct KindOf<std::string> {
  static constexpr int32_t value = kFlagString;
};

template <typename T>
FlagEntry MakeTypedEntry(const char* name, const char* category, const char* description, T& (*storage)(),
                         const T& defaultValue) {
  return MakeEntry(
      name, KindOf<T>::value, category, description,
      [storage](const std::string& text) {
        T parsed{};
        if (!ParseValue(text, parsed)) return false;
        storage() = parsed;
        return true;
      },
      [storage]() { return FormatValue(storage()); }, FormatValue(defaultValue));
}
}  // namespace detail

}  // namespace zorn::cvar

// Defines a flag: `FLAGS_<name>_storage_()` answers its value, built on first
// use so no construction order matters. Reads from other threads are as
// unsynchronised as the flag's own type allows; set flags on the UI thread.
#define ZORN_DEFINE_FLAG(type, name, defaultValue, category, description)                                 \
  type& FLAGS_##name##_storage_() {                                                                       \
    static type value = defaultValue;                                                                     \
    return value;                                                                                         \
  }                                                                                                       \
  static ::zorn::cvar::FlagRegistrar zornFlagRegistrar_##name(::zorn::cvar::detail::MakeTypedEntry<type>( \
      #name, category, description, &FLAGS_##name##_storage_, defaultValue))

#define ZORN_DECLARE_FLAG(type, name) type& FLAGS_##name##_storage_()

#define ZORN_DEFINE_BOOL(name, defaultValue, category, description) \
  ZORN_DEFINE_FLAG(bool, name, defaultValue, category, description)
#define ZORN_DEFINE_INT32(name, defaultValue, category, description) \
  ZORN_DEFINE_FLAG(int32_t, name, defaultValue, category, description)
#define ZORN_DEFINE_UINT32(name, defaultValue, category, description) \
  ZORN_DEFINE_FLAG(uint32_t, name, defaultValue, category, description)
#define ZORN_DEFINE_DOUBLE(name, defaultValue, category, description) \
  ZORN_DEFINE_FLAG(double, name, defaultValue, category, description)
#define ZORN_DEFINE_STRING(name, defaultValue, category, description) \
  ZORN_DEFINE_FLAG(std::string, name, std::string(defaultValue), category, description)
