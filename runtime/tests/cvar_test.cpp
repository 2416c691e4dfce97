/*
 * Drives the flag registry through its three start-up sources (command line, environment, config
 * file) and through run-time changes. Tests feed a source with Init, ApplyEnvironment or
 * LoadConfig, then check the flag values and the texts DescribeFlagProblem makes of what
 * TakeFlagProblems hands over. The registry is shared by the whole process, so the fixture resets
 * the sources around each test and the tests' own flags leave the registry with their scope. Tests
 * that set the runtime's real flags put the former value back.
 */
#include "runtime/cvar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/runtime_flags.h"

namespace {

using namespace zorn::cvar;

// A flag that lives as long as this object and keeps its value as text, whatever its kind. The
// setter takes any text, so a refusal seen through a TestFlag comes from the checks in front of
// the setter. Both lambdas hold `this`, so the object must stay where it was built.
struct TestFlag {
  // Declared before the registrar on purpose: registration may at once apply a value given
  // earlier, which needs this string built, and the registrar is destroyed first, while the string
  // still exists.
  std::string value;
  FlagRegistrar registrar;
  explicit TestFlag(const std::string& name, int32_t kind = kFlagString)
      : registrar(detail::MakeEntry(
            name, kind, "Test", "a test flag",
            [this](const std::string& v) {
              value = v;
              return true;
            },
            [this] { return value; }, "")) {}
};

// Builds what main would receive: one pointer per argument and a closing null. The pointers lead
// into the strings of `args`, so `args` must outlive the result and stay unchanged. Callers pass
// args.size() as the count, which leaves the null out.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> p;
  for (auto& a : args) p.push_back(a.data());
  p.push_back(nullptr);
  return p;
}

class CvarTest : public ::testing::Test {
 protected:
  // Also drops problems nobody took: MalformedConfigIsRefused leaves one behind, while the test
  // after it expects to find exactly its own.
  void SetUp() override { ResetSourcesForTesting(); }
  void TearDown() override { ResetSourcesForTesting(); }
};

TEST_F(CvarTest, InitKeepsArgumentsThatAreNoFlagsInOrder) {
  TestFlag flag("cvar_test_a");
  // The lone "--" ends the flags: it is dropped itself, and the argument after it is handed back
  // as a plain word, so "late" never reaches the flag. The program's name is left out of the
  // result, but the empty argument is kept.
  std::vector<std::string> args = {"prog", "one", "--cvar_test_a=x y", "", "two", "--", "--cvar_test_a=late"};
  auto argv = Argv(args);
  std::vector<std::string> rest = Init(int(args.size()), argv.data());
  EXPECT_EQ(rest, (std::vector<std::string>{"one", "", "two", "--cvar_test_a=late"}));
  EXPECT_EQ(flag.value, "x y");
}

// A flag takes its value after "=": a lone name sets nothing and is said
// once, a known flag or not; a value may hold further "=".
TEST_F(CvarTest, ALoneFlagIsANoValueProblemAndAValueMayHoldEquals) {
  TestFlag a("cvar_test_b");
  TestFlag b("cvar_test_c");
  a.value = "kept";
  // The split is at the first "=", so --cvar_test_c=k=v gives the value k=v.
  std::vector<std::string> args = {"prog", "--cvar_test_b", "--cvar_test_c=k=v", "--cvar_test_never"};
  auto argv = Argv(args);
  Init(int(args.size()), argv.data());
  EXPECT_EQ(a.value, "kept");
  EXPECT_EQ(b.value, "k=v");
  std::vector<std::string> texts;
  for (const FlagProblem& p : TakeFlagProblems()) texts.push_back(DescribeFlagProblem(p));
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Flag --cvar_test_b has no value (flags are given as --cvar_test_b=VALUE) and is ignored",
                "Flag --cvar_test_never has no value (flags are given as --cvar_test_never=VALUE) and is "
                "ignored"}));
}

// The words the program takes nothing from are said by the caller's note,
// one problem each, in order.
TEST_F(CvarTest, IgnoredArgumentsAreProblemsInTheirOrder) {
  NoteIgnoredArgument("one");
  // An empty word is noted like any other; the quotes in the text are what makes it visible.
  NoteIgnoredArgument("");
  std::vector<std::string> texts;
  for (const FlagProblem& p : TakeFlagProblems()) texts.push_back(DescribeFlagProblem(p));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Argument \"one\" is no flag (flags are given as --name=VALUE) and is ignored",
                       "Argument \"\" is no flag (flags are given as --name=VALUE) and is ignored"}));
}

TEST_F(CvarTest, ValueGivenBeforeRegistrationIsAppliedOnRegistration) {
  // No flag of this name exists while Init runs, so the value has to be kept until the TestFlag
  // below registers and receives it through its setter.
  std::vector<std::string> args = {"prog", "--cvar_test_later=kept"};
  auto argv = Argv(args);
  Init(int(args.size()), argv.data());
  TestFlag flag("cvar_test_later");
  EXPECT_EQ(flag.value, "kept");
}

TEST_F(CvarTest, CommandLineBeatsEnvironmentBeatsConfig) {
  TestFlag cmd("cvar_test_prec_cmd");
  TestFlag env("cvar_test_prec_env");
  TestFlag cfg("cvar_test_prec_cfg");
  std::vector<std::string> args = {"prog", "--cvar_test_prec_cmd=cmdline"};
  auto argv = Argv(args);
  Init(int(args.size()), argv.data());
  // A flag's variable is ZORN_ followed by its name in capitals. The command line's flag gets one
  // too, to show that a source applied later does not replace a stronger one applied before it.
  setenv("ZORN_CVAR_TEST_PREC_CMD", "environment", 1);
  setenv("ZORN_CVAR_TEST_PREC_ENV", "environment", 1);
  ApplyEnvironment();
  // Removed as soon as they are read, since the environment belongs to the process and later tests
  // call ApplyEnvironment as well.
  unsetenv("ZORN_CVAR_TEST_PREC_CMD");
  unsetenv("ZORN_CVAR_TEST_PREC_ENV");
  std::string path = ::testing::TempDir() + "cvar_prec.toml";
  // The file names all three flags and is loaded last, so only cvar_test_prec_cfg may take
  // "config". The keys count as flag names both at the top level and inside [Test]; the table's
  // name plays no part.
  std::ofstream(path) << "cvar_test_prec_cmd = \"config\"\n"
                         "[Test]\ncvar_test_prec_env = \"config\"\ncvar_test_prec_cfg = \"config\"\n";
  ASSERT_TRUE(LoadConfig(path));
  EXPECT_EQ(cmd.value, "cmdline");
  EXPECT_EQ(env.value, "environment");
  EXPECT_EQ(cfg.value, "config");
  // A run-time change wins over all of them.
  EXPECT_TRUE(SetFlagByName("cvar_test_prec_cmd", "runtime"));
  EXPECT_EQ(cmd.value, "runtime");
}

// Each TOML type reaches the flags of its kind as text; a value of another
// type ("log_level = 5") is a problem saying what the flag wants, and the
// flag keeps its value (the file's keys are met in name order).
TEST_F(CvarTest, ConfigValuesReachFlagsOfTheirTypeAsText) {
  TestFlag b("cvar_test_bool", kFlagBool);
  TestFlag i("cvar_test_int", kFlagInt32);
  TestFlag d("cvar_test_double", kFlagDouble);
  TestFlag s("cvar_test_str");
  TestFlag wrongStr("cvar_test_wrong_str");
  TestFlag wrongInt("cvar_test_wrong_int", kFlagInt32);
  wrongStr.value = "kept";
  std::string path = ::testing::TempDir() + "cvar_types.toml";
  // The whole number 2 is good enough for a double flag and arrives as the text "2", but "7" in
  // quotes is a text and is refused by an int flag, digits or not. Under [log_categories] the key
  // cvar_test_bool is a category's name, so its "false" is judged as a log level.
  std::ofstream(path) << "cvar_test_bool = true\ncvar_test_int = 42\ncvar_test_double = 2\n[Some]\n"
                         "cvar_test_str = \"x\"\ncvar_test_wrong_str = 123\ncvar_test_wrong_int = \"7\"\n"
                         "[log_categories]\ncvar_test_bool = \"false\"\n";
  ASSERT_TRUE(LoadConfig(path));
  EXPECT_EQ(b.value, "true");  // the log category table holds no flags
  EXPECT_EQ(i.value, "42");
  EXPECT_EQ(d.value, "2");
  EXPECT_EQ(s.value, "x");
  EXPECT_EQ(wrongStr.value, "kept");
  // The flag never had a value, which is why its problem text below ends with "stays " and nothing
  // after it.
  EXPECT_EQ(wrongInt.value, "");
  std::vector<std::string> texts;
  for (const FlagProblem& p : TakeFlagProblems()) texts.push_back(DescribeFlagProblem(p));
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Flag cvar_test_wrong_int = 7 in " + path +
                    ": the value is not a whole number; cvar_test_wrong_int stays ",
                "Flag cvar_test_wrong_str = 123 in " + path +
                    ": the value is not a text in quotes; cvar_test_wrong_str stays kept",
                "Log category cvar_test_bool = \"false\" in " + path +
                    ": the level is not one of trace, debug, info, warn, warning, error, critical, off in "
                    "quotes; the category keeps the log level",
            }));
}

// What the file's TOML types other than a flag's own hold (an array, a
// date, a table within a table) is refused by the flag of that name, or is
// an unknown flag, and the problem shows it as the file wrote it; the log
// category table's levels are the log's words.
TEST_F(CvarTest, ConfigValuesOfNoFlagsTypeAndLevelsThatAreNoneAreProblems) {
  TestFlag b("cvar_test_switch", kFlagBool);
  TestFlag s("cvar_test_text");
  std::string path = ::testing::TempDir() + "cvar_kinds.toml";
  // Only tables at the top level are searched for flags. [Some.deeper] is therefore met as a key
  // "deeper" whose value is a table, and x is never looked up. The level "debug" for core is valid
  // and leaves no problem, unlike the number 5 for engine.
  std::ofstream(path) << "cvar_test_switch = [1, 2]\ncvar_test_text = 1979-05-27T07:32:00Z\n"
                         "cvar_test_elsewhere = 07:32:00\n[log_categories]\ncore = \"debug\"\nengine = 5\n"
                         "[Some.deeper]\nx = 1\n";
  ASSERT_TRUE(LoadConfig(path));
  EXPECT_EQ(b.value, "");
  EXPECT_EQ(s.value, "");
  std::vector<std::string> texts;
  for (const FlagProblem& p : TakeFlagProblems()) texts.push_back(DescribeFlagProblem(p));
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "Flag cvar_test_switch = [ 1, 2 ] in " + path +
                    ": the value is not true or false; cvar_test_switch stays ",
                "Flag cvar_test_text = 1979-05-27T07:32:00Z in " + path +
                    ": the value is not a text in quotes; cvar_test_text stays ",
                "Log category engine = 5 in " + path +
                    ": the level is not one of trace, debug, info, warn, warning, error, critical, off in "
                    "quotes; the category keeps the log level",
                "Unknown flag cvar_test_elsewhere = 07:32:00 in " + path + " is ignored",
                "Unknown flag deeper = { x = 1 } in " + path + " is ignored",
            }));
}

// Values outside what a flag takes (its choices, its range, its check) are
// refused from every source and said as problems naming what it takes.
TEST_F(CvarTest, ValuesOutsideAFlagsChoicesOrRangeAreProblemsSayingWhatItTakes) {
  struct Case {
    const char* flag;
    const char* text;
    const char* expected;  // nullptr: taken
  };
  constexpr const char* kBrokerForm =
      "empty or HOST:PORT (a host name or an IPv4 address, a port from 1 to 65535)";
  // Several rows sit just outside a limit, such as 0 for 1 to 512, 17 for 0 to 16 and -1 for at
  // least 0, so a limit moved by one shows up here.
  const Case cases[] = {
      {"log_level", "shouty", "one of trace, debug, info, warn, warning, error, critical, off"},
      {"log_level", "debug", nullptr},
      {"present_effect", "sharp", "one of fsr, bilinear"},
      {"swap_post_effect", "smaa", "one of none, fxaa, fxaa_extreme"},
      {"net_port_base", "70000", "a number from 1 to 65535"},
      {"net_port_base", "40100", nullptr},
      {"zorncrt_heap_size_mb", "0", "a number from 1 to 512"},
      {"content_arrival_scan", "-1", "a number of at least 0"},
      {"audio_output_gain", "-0.5", "a number of at least 0"},
      {"anisotropic_override", "17", "a number from 0 to 16"},
      {"net_ip", "300.1.1.1", "an IPv4 address (a.b.c.d)"},
      {"net_ip", "127.0.0.2", nullptr},
      {"net_ip", "", nullptr},
      {"broker", "127.0.0.1:0", kBrokerForm},
      {"broker", "example.org", kBrokerForm},
      {"broker", ":4000", kBrokerForm},
      {"broker", "10.0.0.1:4000", nullptr},
      {"broker", "broker.example.org:4000", nullptr},
      {"broker", "127.0.0.1:4000", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + "=" + c.text);
    // Read from the live flag, not written out as a default, because the refusal text must name
    // whatever value the flag keeps. The flag has to be registered, as the optional is
    // dereferenced unchecked.
    const std::string before = *GetFlagValue(c.flag);
    std::vector<std::string> args = {"prog", std::string("--") + c.flag + "=" + c.text};
    auto argv = Argv(args);
    Init(int(args.size()), argv.data());
    const std::vector<FlagProblem> problems = TakeFlagProblems();
    if (c.expected == nullptr) {
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(*GetFlagValue(c.flag), c.text);
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(DescribeFlagProblem(problems[0]), std::string("Flag --") + c.flag + "=" + c.text +
                                                      ": the value is not " + c.expected + "; " + c.flag +
                                                      " stays " + before);
      EXPECT_EQ(*GetFlagValue(c.flag), before);
      // The same check guards run-time changes, but there the refusal is the return value.
      EXPECT_FALSE(SetFlagByName(c.flag, c.text));
    }
    // The first reset makes the flag forget this row's command line before its old value goes
    // back. Putting it back is itself a run-time change, which outranks the other sources, so the
    // second reset clears that for the next row.
    ResetSourcesForTesting();
    SetFlagByName(c.flag, before);
    ResetSourcesForTesting();
  }
}

TEST_F(CvarTest, MalformedConfigIsRefused) {
  std::string path = ::testing::TempDir() + "cvar_bad.toml";
  std::ofstream(path) << "this is = = not toml\n";
  EXPECT_FALSE(LoadConfig(path));
}

// A file that does not parse is one problem that says where the parser
// stopped; none of its flags are used, even those before the fault.
TEST_F(CvarTest, AConfigFileThatDoesNotParseIsOneProblemWithLineAndColumn) {
  TestFlag flag("cvar_test_before_fault");
  std::string path = ::testing::TempDir() + "cvar_fault.toml";
  std::ofstream(path) << "cvar_test_before_fault = \"seen\"\n\nbroken = [1, \n  2,, 3]\n";
  EXPECT_FALSE(LoadConfig(path));
  EXPECT_EQ(flag.value, "");
  std::vector<FlagProblem> problems = TakeFlagProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, FlagProblem::Kind::kBadConfigFile);
  EXPECT_EQ(problems[0].file, path);
  EXPECT_EQ(problems[0].line, 4u);
  EXPECT_EQ(problems[0].column, 5u);
  std::string text = DescribeFlagProblem(problems[0]);
  // rfind with position 0 matches only at the start, so this checks a prefix: the parser's own
  // words follow it and are not fixed by the test.
  EXPECT_EQ(text.rfind("Configuration file " + path + " does not parse (line 4, column 5: ", 0), 0u) << text;
  EXPECT_TRUE(TakeFlagProblems().empty());
  // A file that cannot be read at all, or a folder in its place, is one
  // problem that says so.
  EXPECT_FALSE(LoadConfig(path + ".missing"));
  problems = TakeFlagProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].kind, FlagProblem::Kind::kUnreadableConfigFile);
  const std::string folder = ::testing::TempDir() + "cvar_folder.toml";
  // A folder left by an earlier run does no harm, as create_directories accepts one that exists.
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(LoadConfig(folder));
  problems = TakeFlagProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(DescribeFlagProblem(problems[0]),
            "Configuration file " + folder + " cannot be read (it is a folder); its flags are ignored");
}

// Unknown names and values a flag refuses, from each start-up source: one
// problem each, naming the flag as it was given; the flag keeps its value.
TEST_F(CvarTest, UnknownFlagsAndRefusedValuesAreProblemsNamingTheFlag) {
  // Reads the typed variable itself, not the registry's text, so a refused "maybe" that still
  // reached the variable would be noticed.
  const bool fullscreenBefore = FLAGS_fullscreen_storage_();
  std::string path = ::testing::TempDir() + "cvar_problems.toml";
  std::ofstream(path) << "cvar_test_unknown_cfg = 3\n[Display]\nresolution_scale = \"big\"\n";
  std::vector<std::string> args = {"prog", "--cvar_test_frobnicate=7", "--fullscreen=maybe"};
  auto argv = Argv(args);
  Init(int(args.size()), argv.data());
  setenv("ZORN_AUDIO_OUTPUT_GAIN", "loud", 1);
  ApplyEnvironment();
  unsetenv("ZORN_AUDIO_OUTPUT_GAIN");
  ASSERT_TRUE(LoadConfig(path));
  EXPECT_EQ(FLAGS_fullscreen_storage_(), fullscreenBefore);

  const std::string fullscreenKept = fullscreenBefore ? "true" : "false";
  // Refused values come before unknown names, although the command line gave
  // --cvar_test_frobnicate first. Each text names the flag in its source's own form: with dashes,
  // as the environment variable, or as the bare key with the file's path.
  const std::vector<std::string> expected = {
      "Flag --fullscreen=maybe: the value does not parse; fullscreen stays " + fullscreenKept,
      "Flag ZORN_AUDIO_OUTPUT_GAIN=loud in the environment: the value does not parse; audio_output_gain "
      "stays " +
          *GetFlagValue("audio_output_gain"),
      "Flag resolution_scale = big in " + path +
          ": the value is not a whole number; resolution_scale stays " + *GetFlagValue("resolution_scale"),
      "Unknown flag --cvar_test_frobnicate=7 is ignored",
      "Unknown flag cvar_test_unknown_cfg = 3 in " + path + " is ignored",
  };
  std::vector<std::string> texts;
  for (const FlagProblem& p : TakeFlagProblems()) texts.push_back(DescribeFlagProblem(p));
  EXPECT_EQ(texts, expected);
  // Said once: a second look finds nothing new.
  EXPECT_TRUE(TakeFlagProblems().empty());
  // A value set at run time is answered to its caller, not kept as a problem.
  EXPECT_FALSE(SetFlagByName("fullscreen", "maybe"));
  EXPECT_TRUE(TakeFlagProblems().empty());
}

// A value given before its flag exists is judged when the flag registers.
TEST_F(CvarTest, AValueRefusedOnRegistrationIsAProblem) {
  std::vector<std::string> args = {"prog", "--cvar_test_typed_later=nope"};
  auto argv = Argv(args);
  Init(int(args.size()), argv.data());
  int32_t value = 5;
  // MakeTypedEntry is given a plain function pointer (the + converts the lambda), and such a
  // lambda cannot capture. The static pointer carries the local's address instead, and must be set
  // before the registrar is built, because registering already judges the waiting value.
  static int32_t* storage = nullptr;
  storage = &value;
  FlagRegistrar registrar(detail::MakeTypedEntry<int32_t>(
      "cvar_test_typed_later", "Test", "a typed test flag", +[]() -> int32_t& { return *storage; }, 5));
  EXPECT_EQ(value, 5);
  std::vector<FlagProblem> problems = TakeFlagProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(DescribeFlagProblem(problems[0]),
            "Flag --cvar_test_typed_later=nope: the value does not parse; cvar_test_typed_later stays 5");
}

TEST_F(CvarTest, RegistryRefusesDuplicatesAndEmptyNames) {
  TestFlag flag("cvar_test_dup");
  EXPECT_FALSE(flag.registrar.name().empty());
  TestFlag again("cvar_test_dup");
  // An empty name is how a registrar shows that its entry was refused; the first flag keeps the
  // name.
  EXPECT_TRUE(again.registrar.name().empty());
  EXPECT_FALSE(RegisterFlag(detail::MakeEntry(
      "", kFlagString, "", "", [](const std::string&) { return true; }, [] { return std::string(); }, "")));
}

TEST_F(CvarTest, RegistrarUnregistersWhenDestroyed) {
  {
    TestFlag flag("cvar_test_scoped");
    EXPECT_TRUE(GetFlagValue("cvar_test_scoped").has_value());
  }
  EXPECT_FALSE(GetFlagValue("cvar_test_scoped").has_value());
  // The registrar's destructor has already removed the entry, so a second removal finds nothing
  // and answers false.
  EXPECT_FALSE(UnregisterFlag("cvar_test_scoped"));
}

TEST_F(CvarTest, ApplyChangesTheRegisteredEntry) {
  TestFlag flag("cvar_test_life");
  // Set to 1 first, so that the 0 put in by apply_ is a visible change and not merely the value
  // the entry started with.
  ModifyFlag("cvar_test_life", [](FlagEntry& e) { e.lifecycle = 1; });
  flag.registrar.apply_(FlagRegistrar::lifecycle(0));
  // Neither 0 nor 1: if ModifyFlag did not find the entry and never ran the lambda, the check
  // below would fail.
  int32_t lifecycle = -1;
  ModifyFlag("cvar_test_life", [&](FlagEntry& e) { lifecycle = e.lifecycle; });
  EXPECT_EQ(lifecycle, 0);
}

TEST_F(CvarTest, ChangeCallbacksSeeTheTextGivenUntilRemoved) {
  TestFlag flag("cvar_test_cb");
  std::vector<std::string> seen;
  // The callback is tied to one name, so the change to cvar_test_other is not seen. It copies both
  // views into a string, and it refers to the local `seen`, so it has to be unregistered before
  // that vector goes.
  uint64_t id = RegisterChangeCallback("cvar_test_cb", [&](std::string_view name, std::string_view value) {
    seen.push_back(std::string(name) + "=" + std::string(value));
  });
  SetFlagByName("cvar_test_cb", "Yes");
  SetFlagByName("cvar_test_other", "no");
  UnregisterChangeCallback(id);
  SetFlagByName("cvar_test_cb", "later");
  EXPECT_EQ(seen, (std::vector<std::string>{"cvar_test_cb=Yes"}));
}

TEST_F(CvarTest, TypedFlagsRefuseTextTheyCannotHold) {
  struct Case {
    const char* flag;
    const char* text;
    bool accepted;
  };
  // "3x" starts with a number but is refused for what follows it. "-2" is a whole number, yet not
  // one the scale takes, and 99999999999 is beyond the int32_t limit of 2147483647.
  const Case cases[] = {
      {"fullscreen", "TRUE", true},        {"fullscreen", "maybe", false},
      {"resolution_scale", "3", true},     {"resolution_scale", "3x", false},
      {"resolution_scale", "-2", false},   {"user_country", "99999999999", false},
      {"audio_output_gain", "0.05", true}, {"audio_output_gain", "loud", false},
  };
  for (const Case& c : cases) {
    std::string before = *GetFlagValue(c.flag);
    EXPECT_EQ(SetFlagByName(c.flag, c.text), c.accepted) << c.flag << " " << c.text;
    // These are the runtime's real flags, so an accepted value must not stay behind for other
    // tests.
    SetFlagByName(c.flag, before);
  }
}

TEST_F(CvarTest, ParseBoolTable) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  };
  // The words are matched without regard to case, and of the digits only 1 and 0 count: "2" is
  // refused, not read as true.
  const Case cases[] = {{"1", true, true},  {"true", true, true},   {"Yes", true, true}, {"on", true, true},
                        {"0", true, false}, {"false", true, false}, {"NO", true, false}, {"off", true, false},
                        {"", false, false}, {"2", false, false}};
  for (const Case& c : cases) {
    bool v = false;
    EXPECT_EQ(ParseBool(c.text, v), c.ok) << c.text;
    // After a refusal only the return value is checked; what `v` then holds is not part of the
    // test.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(CvarTest, ListHasTheRuntimeFlagsWithCategories) {
  std::vector<FlagInfo> flags = ListFlags();
  // The pointer returned leads into `flags`, so it is good only while that vector lives unchanged.
  auto find = [&](const std::string& name) -> const FlagInfo* {
    for (const FlagInfo& f : flags)
      if (f.name == name) return &f;
    return nullptr;
  };
  // A sample of the declared flags, not the full list: a new flag need not be added here, but
  // removing or renaming one of these fails the test.
  for (const char* name :
       {"game_data_root", "user_data_root", "update_data_root", "cache_root", "metadata_root", "log_file",
        "log_level", "log_verbose", "fullscreen", "zorncrt_heap_size_mb", "execute_unclipped_draw_vs_on_cpu",
        "present_effect", "audio_output_gain", "user_language", "user_country", "launch_data_file"})
    EXPECT_NE(find(name), nullptr) << name;
  ASSERT_NE(find("log_level"), nullptr);
  // Compares the listed text with the flag's own storage, so the test holds whatever log level is
  // set when it runs.
  EXPECT_EQ(find("log_level")->value, FLAGS_log_level_storage_());
  EXPECT_EQ(find("fullscreen")->kind, kFlagBool);
  EXPECT_EQ(find("fullscreen")->category, "Display");
}

}  // namespace
