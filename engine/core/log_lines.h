// The log lines that the process tests and the roads wait for or look for,
// each spelled here once, and the game prints them from here.
//
// A line is a macro that makes one string literal, so that it serves both
// as the game's format (its fields given as {} or {:#x} and the like) and, with
// its fields written out, as the line a test or a road looks for:
//   EngineLog().info(LOGLINE_MATCH_FLOW_STEP({}, {}) "{}", before, after, note);
//   log.find(LOGLINE_MATCH_FLOW_STEP(8, 9))  // "match flow: step kind 8 -> 9"
// A field left empty leaves the line open from there:
// LOGLINE_MATCH_FLOW_STEP(9, ) is the start "match flow: step kind 9 -> ".
// A line that changes here changes for the game and its tests alike.
#pragma once

// The match flow's step kind changed (match/stage/stage_load_sequence.cpp).
#define LOGLINE_MATCH_FLOW_STEP(from, to) "match flow: step kind " #from " -> " #to
// The front end's step (screens/manager/sequence4.cpp).
#define LOGLINE_FRONT_END_STEP(step) "front end: step " #step
// The screen table's entry (title/screen_table_sequence.cpp).
#define LOGLINE_SCREEN_TABLE_ENTRY(entry) "screen table: entry " #entry
// The online screens (screens/frontend/): a screen opened, a screen's state and
// step, the record selection's phase.
#define LOGLINE_ONLINE_SCREEN_OPENED(kind) "online screens: screen " #kind " opened"
#define LOGLINE_ONLINE_SCREEN_STATE(kind, state, step) \
  "online screens: screen " #kind " in state " #state " at step " #step
#define LOGLINE_RECORD_SELECTION_PHASE(phase) "online screens: record selection phase " #phase
// The player data flow wrote the player's data and named a player's record
// (screens/set_common/player_data_flow.cpp).
#define LOGLINE_PLAYER_DATA_SAVED "player data flow: the player's data were saved"
#define LOGLINE_PLAYER_RECORD_NAMED(record, name) "player record " #record " named \"" #name "\""
// A loaded save's player record in use (screens/manager/save_image.cpp).
#define LOGLINE_SAVED_RECORD_START(record) "saved game: player record " #record " "
#define LOGLINE_SAVED_RECORD_IN_USE(record, name) LOGLINE_SAVED_RECORD_START(record) "\"" #name "\" is in use"
// The automatic match's stage and fighters (title/sequence_switch.cpp).
#define LOGLINE_AUTOMATIC_MATCH_START "automatic match: stage "
// The panel kind a screen set opens (screens/set_a/, screens/set_b/).
#define LOGLINE_SET_A_PANEL(kind) "screen set A: panel kind " #kind
#define LOGLINE_SET_B_PANEL(kind) "screen set B: panel kind " #kind
// The start-up's system flow ended (screens/services/flow_request/startup_flow.cpp).
#define LOGLINE_STARTUP_FLOW_ENDED(code, result) \
  "start-up flow: system flow " #code " ended with result " #result
// The online session left and deleted (online/session_operation.cpp).
#define LOGLINE_SESSION_LEFT "online session: left the session; deleting it"
#define LOGLINE_SESSION_DELETED(code) "online session: the session is deleted (code " #code ")"
// The pause menu left back into the fight (screens/ingame/flow_pause.cpp); the
// game adds the round clock.
#define LOGLINE_PAUSE_RESUMED "in-game flow: pause menu left, the fight resumes"
// The match's winner and loser (match/steps/victory_steps.cpp).
#define LOGLINE_VICTORY_START "victory: fighter "
#define LOGLINE_VICTORY(winner, loser) LOGLINE_VICTORY_START #winner " wins, fighter " #loser " loses"
// The engagement's gauge screen opened and closed (screens/ingame/in_game_screen.cpp).
#define LOGLINE_GAUGE_SCREEN_OPENED "in-game flow: the fighter gauge screen opened"
#define LOGLINE_GAUGE_SCREEN_CLOSED "in-game flow: the fighter gauge screen closed"
// A fighter's action changed (match/actors/actor.cpp).
#define LOGLINE_FIGHTER_ACTION_START(fighter) "fighter " #fighter ": action "
#define LOGLINE_FIGHTER_ACTION(fighter, from, to) LOGLINE_FIGHTER_ACTION_START(fighter) #from " -> " #to
// An effect request started, with what it hangs on (an actor slot, 255 for
// none, and its attach point), and the request that is over
// (render/effects/effect_request_queue.cpp).
#define LOGLINE_EFFECT_REQUEST_STARTED(item, bank, actor, point) \
  "effect request: item " #item " of bank " #bank " starts on actor " #actor " at point " #point
#define LOGLINE_EFFECT_REQUEST_OVER(item, bank) "effect request: item " #item " of bank " #bank " is over"
// The frame a scripted run's debug line names (engine/core/frame_note.h).
#define LOGLINE_FRAME_NOTE " at frame "
