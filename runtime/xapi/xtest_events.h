// The one catalogue of what a pad script can wait for (a "wait" line,
// runtime/xapi/xtest_frames.h): things the player sees, each noted by the
// part of the game that shows them, on the frame it shows them. A road that
// answers what is on screen waits for it, so a notice added before it moves
// none of its presses, and it holds on the host's clock as well as on the
// fixed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorn::xapi {

enum class TestEvent : uint8_t {
  kBoxOpened,          // the console's message box opens (runtime/xapi/xui.cpp)
  kTitlePressWait,     // the title screen begins to wait for START
  kModeMenu,           // the front end's mode menu takes presses (again)
  kFightBegun,         // a fight begins: the match flow enters its fight step
  kSessionListed,      // the entry search lists a session to join (screens/frontend/screens/)
  kEntrySearchOpened,  // the online entry search opens (screens/frontend/screens/)
  kSetBTakesPresses,   // screen set B's first panel goes live to take presses, each time the set opens
  kSetATakesPresses,   // screen set A's first panel goes live to take presses, each time the set opens
  kMemberJoined,       // the lobby shows the other member's record come in (screens/frontend/screens/)
  kLobbyRecordLeft,    // the online lobby shows a player's record gone (screens/frontend/screens/)
  kLobbyOpened,        // the online lobby takes presses, its record screen up (screens/frontend/screens/)
  kRecordChooser,      // the record chooser takes presses, each time it opens (screens/manager/states/)
  kDeviceSelector,     // the console's device selector shows its list for the player (runtime/xapi/xui.cpp)
  kRequestShown,       // the request hub's question, message or notice takes presses (screens/manager/)
  kSystemPage,         // the system page takes presses, as it opens and after its save or load
                       // (screens/manager/states/)
  kOnlineMenuOpened,   // the online menu takes presses, each time it has faded in (screens/frontend/screens/)
  kCountBegun,         // the count over a fighter down shows its first number (screens/ingame/)
  kSignInPrompt,       // the front end's sign-in prompt waits for a press (screens/manager/states/)
};

// How a script names an event: "wait box", "wait fight", "wait screen
// <name>" for a screen, "wait event <name>" for any of them (an event of
// its own kind only so).
enum class TestEventKind : uint8_t { kBox, kScreen, kFight, kEvent };

struct TestEventName {
  TestEvent event;
  TestEventKind kind;
  std::string_view name;
  std::string_view what;  // for the log
};

inline constexpr TestEventName kTestEvents[] = {
    {TestEvent::kBoxOpened, TestEventKind::kBox, "box", "the console's message box opens"},
    {TestEvent::kTitlePressWait, TestEventKind::kScreen, "title", "the title screen waits for START"},
    {TestEvent::kModeMenu, TestEventKind::kScreen, "mode_menu", "the mode menu takes presses"},
    {TestEvent::kFightBegun, TestEventKind::kFight, "fight", "a fight begins"},
    {TestEvent::kSessionListed, TestEventKind::kEvent, "session_listed",
     "the entry search lists a session to join"},
    {TestEvent::kEntrySearchOpened, TestEventKind::kEvent, "entry_search_opened",
     "the online entry search opens, its menu fading in"},
    {TestEvent::kSetBTakesPresses, TestEventKind::kScreen, "set_b", "screen set B takes presses"},
    {TestEvent::kSetATakesPresses, TestEventKind::kScreen, "set_a", "screen set A takes presses"},
    {TestEvent::kMemberJoined, TestEventKind::kEvent, "member_joined",
     "the lobby shows the other member's record come in"},
    {TestEvent::kLobbyRecordLeft, TestEventKind::kEvent, "lobby_record_left",
     "the online lobby shows a player's record gone"},
    {TestEvent::kLobbyOpened, TestEventKind::kEvent, "lobby_opened", "the online lobby takes presses"},
    {TestEvent::kRecordChooser, TestEventKind::kScreen, "record_chooser", "the record chooser takes presses"},
    {TestEvent::kDeviceSelector, TestEventKind::kEvent, "device_selector",
     "the device selector shows its list"},
    {TestEvent::kRequestShown, TestEventKind::kEvent, "request",
     "the front end's question, message or notice takes presses"},
    {TestEvent::kSystemPage, TestEventKind::kScreen, "system_page", "the system page takes presses"},
    {TestEvent::kOnlineMenuOpened, TestEventKind::kEvent, "online_menu_opened",
     "the online menu takes presses"},
    {TestEvent::kCountBegun, TestEventKind::kEvent, "count",
     "the count over a fighter down shows its first number"},
    {TestEvent::kSignInPrompt, TestEventKind::kScreen, "sign_in", "the sign-in prompt waits for a press"},
};
inline constexpr size_t kTestEventCount = sizeof(kTestEvents) / sizeof(kTestEvents[0]);

inline constexpr std::string_view TestEventWord(TestEvent event) {
  for (const TestEventName& e : kTestEvents)
    if (e.event == event) return e.name;
  return "?";
}

inline constexpr std::optional<TestEvent> TestEventNamed(std::string_view name) {
  for (const TestEventName& e : kTestEvents)
    if (e.name == name) return e.event;
  return std::nullopt;
}

// The game notes that the event shows (any thread; costs nothing unless a
// pad script plays or the state records are written, where it is a screen
// record: runtime/xapi/xtest_state.h). Counted by the frame under way.
void NoteTestEvent(TestEvent event);

}  // namespace zorn::xapi
