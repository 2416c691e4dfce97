/*
 * Checks the table of key names and the bind registry built on it. RegisterBind stores a name, a
 * key in its canonical spelling and an action; ProcessKeyEvent compares an event's key name with
 * the stored keys, runs the matching actions and returns whether one ran. The registry is shared
 * by the whole process, so the fixture has to empty it after each bind test.
 */
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host/ui/binds.h"

namespace zorn::ui {
namespace {

// The defaults describe a fresh key down, the one kind of event that runs a bind.
KeyEvent Press(std::string keyName, bool down = true, bool repeat = false) {
  KeyEvent e;
  e.keyName = std::move(keyName);
  e.down = down;
  e.repeat = repeat;
  return e;
}

// The actions capture locals of the test body by reference, so a bind left registered would run on
// dead variables at a later test's key press.
class BindsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The loop unregisters while it walks, so it relies on ListBinds returning a copy and not the
    // live list.
    for (const auto& bind : ListBinds()) {
      UnregisterBind(bind.name);
    }
  }
};

// The names are the binds' own, not SDL's: Backtick is SDL_SCANCODE_GRAVE and Enter is
// SDL_SCANCODE_RETURN.
TEST(KeyNamesTest, NamesAndScancodesMapBothWays) {
  struct Case {
    const char* name;
    int scancode;
  };
  const Case cases[] = {
      {"F1", SDL_SCANCODE_F1},        {"F3", SDL_SCANCODE_F3},        {"F4", SDL_SCANCODE_F4},
      {"F7", SDL_SCANCODE_F7},        {"F12", SDL_SCANCODE_F12},      {"Backtick", SDL_SCANCODE_GRAVE},
      {"A", SDL_SCANCODE_A},          {"Z", SDL_SCANCODE_Z},          {"0", SDL_SCANCODE_0},
      {"1", SDL_SCANCODE_1},          {"9", SDL_SCANCODE_9},          {"Escape", SDL_SCANCODE_ESCAPE},
      {"Space", SDL_SCANCODE_SPACE},  {"Enter", SDL_SCANCODE_RETURN}, {"PageDown", SDL_SCANCODE_PAGEDOWN},
      {"Numpad5", SDL_SCANCODE_KP_5}, {"Slash", SDL_SCANCODE_SLASH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScancodeFromKeyName(c.name), c.scancode);
    EXPECT_EQ(KeyNameFromScancode(c.scancode), c.name);
  }
}

TEST(KeyNamesTest, MatchingIgnoresCaseAndCanonicalises) {
  EXPECT_EQ(CanonicalKeyName("backtick"), "Backtick");
  EXPECT_EQ(CanonicalKeyName("BACKTICK"), "Backtick");
  EXPECT_EQ(CanonicalKeyName("f3"), "F3");
  EXPECT_EQ(CanonicalKeyName("q"), "Q");
  EXPECT_EQ(CanonicalKeyName("pageup"), "PageUp");
}

TEST(KeyNamesTest, UnknownNamesAndScancodes) {
  for (const char* name : {"", "F13", "F0", "Grave", "Back tick", "AB", "-", "Ctrl"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ScancodeFromKeyName(name), 0);
    EXPECT_FALSE(CanonicalKeyName(name).has_value());
  }
  EXPECT_EQ(KeyNameFromScancode(SDL_SCANCODE_UNKNOWN), "");
  // A real key, yet without a name here, so no bind can be put on it.
  EXPECT_EQ(KeyNameFromScancode(SDL_SCANCODE_LCTRL), "");
  EXPECT_EQ(KeyNameFromScancode(-5), "");
}

TEST_F(BindsTest, RegisteredBindRunsOnItsKeyPress) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("bind_console", "Backtick", "Toggle console overlay", [&] { ++runs; }));
  EXPECT_TRUE(ProcessKeyEvent(Press("Backtick")));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ProcessKeyEvent(Press("F3")));
  EXPECT_EQ(runs, 1);
}

TEST_F(BindsTest, ReleasesAndRepeatsDoNotRun) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("bind_debug_overlay", "F3", "Toggle debug overlay", [&] { ++runs; }));
  EXPECT_FALSE(ProcessKeyEvent(Press("F3", /*down=*/false)));
  EXPECT_FALSE(ProcessKeyEvent(Press("F3", /*down=*/true, /*repeat=*/true)));
  EXPECT_EQ(runs, 0);
}

TEST_F(BindsTest, KeyNamesMatchInAnyCase) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("bind_settings", "f4", "Toggle settings overlay", [&] { ++runs; }));
  EXPECT_TRUE(ProcessKeyEvent(Press("F4")));
  EXPECT_TRUE(ProcessKeyEvent(Press("f4")));
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(ListBinds().size(), 1u);
  // Registered as f4, kept as F4: the list shows the canonical spelling.
  EXPECT_EQ(ListBinds()[0].key, "F4");
}

TEST_F(BindsTest, UnregisterStopsTheBindAndUnknownNamesAreIgnored) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("bind_achievements", "F7", "Toggle achievements overlay", [&] { ++runs; }));
  UnregisterBind("bind_achievements");
  UnregisterBind("bind_achievements");
  UnregisterBind("never_registered");
  EXPECT_FALSE(ProcessKeyEvent(Press("F7")));
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(ListBinds().empty());
}

TEST_F(BindsTest, RefusesUnknownKeysEmptyNamesAndDuplicates) {
  EXPECT_FALSE(RegisterBind("bind_x", "NoSuchKey", "", [] {}));
  EXPECT_FALSE(RegisterBind("", "F3", "", [] {}));
  EXPECT_FALSE(RegisterBind("bind_y", "F3", "", nullptr));
  EXPECT_TRUE(RegisterBind("bind_z", "F3", "first", [] {}));
  // The bind name must be unique even when the key differs, and the refused call leaves the first
  // bind as it was.
  EXPECT_FALSE(RegisterBind("bind_z", "F4", "second", [] {}));
  auto binds = ListBinds();
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].description, "first");
}

TEST_F(BindsTest, EventsWithoutAKnownKeyNameRunNothing) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("bind_a", "A", "", [&] { ++runs; }));
  EXPECT_FALSE(ProcessKeyEvent(Press("")));
  EXPECT_FALSE(ProcessKeyEvent(Press("Hyper")));
  EXPECT_EQ(runs, 0);
}

TEST_F(BindsTest, SeveralBindsOnOneKeyRunInRegistrationOrder) {
  std::vector<int> order;
  ASSERT_TRUE(RegisterBind("first", "F3", "", [&] { order.push_back(1); }));
  ASSERT_TRUE(RegisterBind("second", "F3", "", [&] { order.push_back(2); }));
  EXPECT_TRUE(ProcessKeyEvent(Press("F3")));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The action removes its own entry while ProcessKeyEvent is still going through the binds, so that
// walk must survive a change to the registry and the callable must stay alive until it returns.
// The first press runs it, the second finds nothing.
TEST_F(BindsTest, AnActionMayUnregisterItself) {
  int runs = 0;
  ASSERT_TRUE(RegisterBind("once", "F9", "", [&] {
    ++runs;
    UnregisterBind("once");
  }));
  EXPECT_TRUE(ProcessKeyEvent(Press("F9")));
  EXPECT_FALSE(ProcessKeyEvent(Press("F9")));
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace zorn::ui
