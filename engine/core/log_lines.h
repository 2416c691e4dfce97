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

// The console part's test facilities spell their own lines, a layer below,
// in runtime/xapi/xtest_frames.h.

// The match flow's step kind changed (match/stage/stage_load_sequence.cpp).
#define LOGLINE_MATCH_FLOW_STEP(from, to) "match flow: step kind " #from " -> " #to
// The front end's step (screens/manager/sequence4.cpp).
#define LOGLINE_FRONT_END_STEP(step) "front end: step " #step
// The screen table's entry (title/screen_table_sequence.cpp).
#define LOGLINE_SCREEN_TABLE_ENTRY(entry) "screen table: entry " #entry
// The online screens (screens/frontend/): a screen opened, a screen's state and
// step, the record selection's phase.
#define LOGLINE_ONLINE_SCREEN_START "online screens: screen "
#define LOGLINE_ONLINE_SCREEN(kind) LOGLINE_ONLINE_SCREEN_START #kind " "
#define LOGLINE_ONLINE_SCREEN_OPENED(kind) LOGLINE_ONLINE_SCREEN(kind) "opened"
#define LOGLINE_ONLINE_SCREEN_IN_STATE(kind, state) LOGLINE_ONLINE_SCREEN(kind) "in state " #state
#define LOGLINE_ONLINE_SCREEN_AT_STEP(step) " at step " #step
#define LOGLINE_ONLINE_SCREEN_STATE(kind, state, step) \
  LOGLINE_ONLINE_SCREEN_IN_STATE(kind, state) LOGLINE_ONLINE_SCREEN_AT_STEP(step)
#define LOGLINE_RECORD_SELECTION_PHASE(phase) "online screens: record selection phase " #phase
// The player data flow wrote the player's data and named a player's record
// (screens/set_common/player_data_flow.cpp).
#define LOGLINE_PLAYER_DATA_SAVED "player data flow: the player's data were saved"
#define LOGLINE_PLAYER_RECORD_NAMED_START(record) "player record " #record " named"
#define LOGLINE_PLAYER_RECORD_NAMED(record, name) LOGLINE_PLAYER_RECORD_NAMED_START(record) " \"" #name "\""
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
// The judging screen's cards (screens/ingame_screens/result/judging_screen.cpp).
#define LOGLINE_JUDGING_START "judging screen: "
#define LOGLINE_JUDGING_ROUNDS(rounds) LOGLINE_JUDGING_START #rounds " rounds on the cards"
#define LOGLINE_JUDGING_CARDS_GIVE LOGLINE_JUDGING_START "the cards give "
#define LOGLINE_JUDGING_SHOWS LOGLINE_JUDGING_START "shows "
// The game thread's end and the fixed clock's wait for background work
// (title/main_loop.cpp).
#define LOGLINE_GAME_THREAD_SHUT_DOWN_START "game thread: shut down after "
#define LOGLINE_GAME_THREAD_CLOSED_START "game thread: shut down at a close after "
#define LOGLINE_FIXED_CLOCK_PENDING "fixed clock: background work still pending "
// The window closes (shell/zorn_app.cpp).
#define LOGLINE_WINDOW_CLOSING "Window closing, shutting down..."
// A save refused, each by the check it failed (screens/manager/save_image.cpp;
// the damaged device: screens/manager/flows_signin_load.cpp).
#define LOGLINE_SAVE_REFUSED "saved data refused: "
#define LOGLINE_SAVE_REFUSED_DAMAGED LOGLINE_SAVE_REFUSED "the storage device reports it damaged"
#define LOGLINE_SAVE_REFUSED_HEADER(word, value) LOGLINE_SAVE_REFUSED "header word " #word " is " #value
#define LOGLINE_SAVE_REFUSED_CHECKSUM LOGLINE_SAVE_REFUSED "checksum "
#define LOGLINE_SAVE_REFUSED_CONTENT \
  LOGLINE_SAVE_REFUSED "their content key stamp names content that is not installed"
// A player record counts the bout (match/arena/bout/settlement.cpp).
#define LOGLINE_RECORDS_PLAYER_RECORD "records: player record "
#define LOGLINE_RECORD_COUNTS_START(record) LOGLINE_RECORDS_PLAYER_RECORD #record " counts a "
#define LOGLINE_RECORD_COUNTS_WINS(record, outcome, wins) \
  LOGLINE_RECORD_COUNTS_START(record) #outcome " (wins " #wins
#define LOGLINE_RECORD_COUNTS_SPECIAL(record, outcome, wins, losses) \
  LOGLINE_RECORD_COUNTS_WINS(record, outcome, wins) ", losses " #losses ", special wins "
#define LOGLINE_RECORD_COUNTS(record, outcome, wins, losses, special) \
  LOGLINE_RECORD_COUNTS_SPECIAL(record, outcome, wins, losses) #special ")"
// The online match's state and its side's departure
// (online/frontend/online_match_machines.cpp), its exchanges, end values and
// participants' ends (online/frontend/online_match_frame.cpp), the input it
// publishes (online/frontend/online_match_query.cpp) and its participants'
// departures (online/frontend/online_match_session.cpp).
#define LOGLINE_ONLINE_MATCH_STATE(from, to) "online match: state " #from " -> " #to
#define LOGLINE_ONLINE_MATCH_SIDE_GONE "online match: this side is gone"
#define LOGLINE_ONLINE_MATCH_EXCHANGE "online match: exchange at "
#define LOGLINE_ONLINE_MATCH_INPUT "online match: input "
#define LOGLINE_ONLINE_MATCH_END_PUBLISHED(value) "online match: end value " #value " published at "
#define LOGLINE_PARTICIPANT_ENDED(c, value) "online match: participant " #c " ended (value " #value ") at "
#define LOGLINE_EVERY_PARTICIPANT_ENDED "online match: every participant ended at "
#define LOGLINE_PARTICIPANT_LEFT(c) "online match: participant " #c " left"
#define LOGLINE_PARTICIPANT_LEFT_NOTICE(c, notice) LOGLINE_PARTICIPANT_LEFT(c) "; notice \"" #notice "\""
#define LOGLINE_OWN_PARTICIPANT_GONE(c) \
  "online match: this console's own participant " #c " is gone; no notice"
// The win a departure gives (title/online_match_seams.cpp).
#define LOGLINE_WIN_BY_DEPARTURE(slot) "online match: the win by departure of slot " #slot
// The lockstep session timed out and a peer went silent (online/lockstep/d08_frame.cpp,
// online/lockstep/d08_setup.cpp).
#define LOGLINE_PEER_SILENT(peer) "lockstep: peer " #peer " went silent: "
#define LOGLINE_PEER_SILENT_QUIET(peer) LOGLINE_PEER_SILENT(peer) "nothing from it for "
#define LOGLINE_PEER_SILENT_HELD(peer) LOGLINE_PEER_SILENT(peer) "it still held frame "
#define LOGLINE_LOCKSTEP_TIMED_OUT_START "lockstep: the session timed out"
#define LOGLINE_LOCKSTEP_TIMED_OUT(code) LOGLINE_LOCKSTEP_TIMED_OUT_START " (" #code ")"
#define LOGLINE_LOCKSTEP_TIMED_OUT_IN(code, a, b) LOGLINE_LOCKSTEP_TIMED_OUT(code) " in (" #a ", " #b ")"
// The pause menu opened (screens/ingame/flow_pause.cpp); the game adds the
// round clock.
#define LOGLINE_PAUSE_OPENED(c) "in-game flow: pause menu opened for controller " #c
#define LOGLINE_PAUSE_OPENED_AT(c) LOGLINE_PAUSE_OPENED(c) " at round clock "
// What the in-game flow draws (screens/ingame/in_game_flow_task.cpp).
#define LOGLINE_IN_GAME_DRAWS_START "in-game flow: draws "
#define LOGLINE_IN_GAME_DRAWS_IN_STATE(what) LOGLINE_IN_GAME_DRAWS_START #what " (state "
#define LOGLINE_IN_GAME_DRAWS(what, state) LOGLINE_IN_GAME_DRAWS_IN_STATE(what) #state ")"
// A fighter knocked down (match/arena/bout/knock_down.cpp).
#define LOGLINE_KNOCKED_DOWN(fighter) "bout: fighter " #fighter " is knocked down"
// Two bodies touch (match/collision/task_rctl.cpp); the game adds where.
#define LOGLINE_BODIES_TOUCH(a, b) "bodies: actors " #a " and " #b " touch at ("
// The entry search's steps, the sessions it listed and those that did not
// answer (screens/frontend/screens/entry_search_screen.cpp).
#define LOGLINE_ENTRY_SEARCH_STEP(step) "online screens: entry search step " #step
#define LOGLINE_ENTRY_SEARCH_LISTED(count) "online screens: entry search listed " #count " sessions"
#define LOGLINE_ENTRY_SEARCH_UNANSWERED "listed sessions have not answered"
// The session screen's state and sub-state, its lobby records' states and the
// actor set up again (screens/frontend/screens/online_session_match_start.cpp).
#define LOGLINE_SESSION_SCREEN_STATE(state) "online screens: session state " #state
#define LOGLINE_SESSION_SCREEN_SUB_STATE(state) "online screens: session sub-state " #state
#define LOGLINE_LOBBY_RECORD_STATES(a, b) "online screens: lobby records in states " #a " and " #b
#define LOGLINE_ACTOR_SET_UP_AGAIN "online screens: actor slot 0 set up again for fighter"
// The lobby's host left while it waited (screens/frontend/screens/online_session_screen.cpp).
#define LOGLINE_LOBBY_HOST_LEFT(state) \
  "online screens: the session's host left while the lobby waited in state " #state
// A peer left the online layer's session (online/frontend/layer_event_listener.cpp).
#define LOGLINE_ONLINE_PEER_LEFT_START(peer) "online layer: peer " #peer " left the session (code "
#define LOGLINE_ONLINE_PEER_LEFT(peer, code) LOGLINE_ONLINE_PEER_LEFT_START(peer) #code ")"
// The online library running and stopped, the frame loop's end and a failed
// request (online/frontend/online_layer.cpp).
#define LOGLINE_ONLINE_LIBRARY_RUNNING "online layer: the online library is running"
#define LOGLINE_ONLINE_LIBRARY_STOPPED "online layer: the online library stopped"
#define LOGLINE_ONLINE_FRAME_LOOP_ENDED "online layer: the frame loop ended in online state"
#define LOGLINE_ONLINE_REQUEST_KIND(kind) "the request of kind " #kind
#define LOGLINE_ONLINE_REQUEST_FAILED(kind, user) \
  LOGLINE_ONLINE_REQUEST_KIND(kind) " in user " #user "'s slot failed"
#define LOGLINE_ONLINE_REQUEST_STATE(state) " (state " #state ", code "
#define LOGLINE_ONLINE_REQUEST_FAILED_WITH(state, code) LOGLINE_ONLINE_REQUEST_STATE(state) #code ")"
// The lobby's records and their images, a record's player data, a dropped
// message and a departed peer's record (online/frontend/online_lobby.cpp).
#define LOGLINE_LOBBY_RECORDS(count) "lobby: " #count " records "
#define LOGLINE_LOBBY_RECORD_IMAGES ", images "
#define LOGLINE_LOBBY_RECORD_TOOK_DATA(record) "lobby: record " #record " took player data: "
#define LOGLINE_LOBBY_EXTRA_RECORD_START "extra record "
#define LOGLINE_LOBBY_EXTRA_RECORD(record) LOGLINE_LOBBY_EXTRA_RECORD_START #record
#define LOGLINE_LOBBY_MESSAGE "lobby: message"
#define LOGLINE_LOBBY_RECORD_FREE(record) "; record " #record " is free"
#define LOGLINE_LOBBY_PEER_LEFT_RECORD_FREE(record) " left" LOGLINE_LOBBY_RECORD_FREE(record)
// A lockstep peer's lost connection and the session's stop
// (online/lockstep/d08_frame.cpp).
#define LOGLINE_LOCKSTEP_CONNECTION_START "lockstep: the connection of peer "
#define LOGLINE_LOCKSTEP_IS_LOST " is lost"
#define LOGLINE_LOCKSTEP_CONNECTION_LOST(peer) \
  LOGLINE_LOCKSTEP_CONNECTION_START #peer LOGLINE_LOCKSTEP_IS_LOST
#define LOGLINE_LOCKSTEP_STOPPING "lockstep: stopping the session"
#define LOGLINE_LOCKSTEP_STOPPING_AT LOGLINE_LOCKSTEP_STOPPING " at frame"
#define LOGLINE_LOCKSTEP_STOPPING_AT_FRAME LOGLINE_LOCKSTEP_STOPPING_AT " "
#define LOGLINE_LOCKSTEP_STOP_SETTLED "lockstep: the stop is settled at frame "
// A peer's session message and the session's time-out (online/net/d04_session.cpp).
#define LOGLINE_NETWORK_SESSION_MESSAGE(peer) "network session: peer " #peer "'s session message arrived"
#define LOGLINE_NETWORK_SESSION_MESSAGES_SO_FAR(count) " (" #count " so far)"
#define LOGLINE_NETWORK_SESSION_TIMED_OUT "network session: the session timed out; stopping it in order"
// The session network's message to every peer (online/requests/session_network_request.cpp).
#define LOGLINE_SESSION_NETWORK_MESSAGE_QUEUED "session network: the message to every peer is queued"
// The user list's ids (online/requests/single_task_requests.cpp).
#define LOGLINE_USER_LIST_GAVE_START "online request: the user list gave "
#define LOGLINE_USER_LIST_GAVE(count) LOGLINE_USER_LIST_GAVE_START #count " ids"
// A peer event that ends a game (online/service/notification_manager.cpp).
#define LOGLINE_PEER_EVENT_START "notification manager: a peer event "
#define LOGLINE_PEER_EVENT_ENDS_GAME(reason) \
  LOGLINE_PEER_EVENT_START "(reason " #reason ") in a game begins the game's end"
// The session delete's answers (online/tasks/session_delete_task.cpp).
#define LOGLINE_SESSION_DELETE_ANSWER "online services: the session delete's answer "
#define LOGLINE_SESSION_DELETE_COUNTS_DONE " counts as done"
#define LOGLINE_SESSION_DELETE_ANSWER_DONE(answer) \
  LOGLINE_SESSION_DELETE_ANSWER #answer LOGLINE_SESSION_DELETE_COUNTS_DONE
#define LOGLINE_SESSION_DELETE_FAILED "the session delete failed"
// A datagram the peer transport dropped (online/transport/port_endpoint.cpp).
#define LOGLINE_PEER_TRANSPORT_DROPPED "peer transport: dropped a datagram"
// A player record submitted (screens/frontend/player_record_session.cpp).
#define LOGLINE_PLAYER_RECORD_SUBMITTED(record) "player record session: record " #record " submitted, "
// The session statistics' rows, standings, views and refused write
// (screens/frontend/session_stats.cpp).
#define LOGLINE_SESSION_STATS_ROWS_LOADED_IDS(rows) "session statistics: " #rows " rows loaded, ids "
#define LOGLINE_SESSION_STATS_ROWS_LOADED(rows, id) LOGLINE_SESSION_STATS_ROWS_LOADED_IDS(rows) #id " and "
#define LOGLINE_SESSION_STATS_STANDINGS_FOR "session statistics: standings made for "
#define LOGLINE_SESSION_STATS_STANDINGS_MADE(id) LOGLINE_SESSION_STATS_STANDINGS_FOR #id " and "
#define LOGLINE_SESSION_STATS_MODE(mode) "session statistics: mode " #mode
#define LOGLINE_SESSION_STATS_MODE_STANDINGS(mode) LOGLINE_SESSION_STATS_MODE(mode) " standings"
#define LOGLINE_SESSION_STATS_VIEW(view) "session statistics: view " #view
#define LOGLINE_SESSION_STATS_REST_NOT_WRITTEN "the rest is not written"
// The match menu's selections and the exit code it ends with
// (screens/match_control/match_menu_control.cpp).
#define LOGLINE_MATCH_MENU_ENDS_START "match session: the menu ends with exit code"
#define LOGLINE_MATCH_MENU_ENDS(code) LOGLINE_MATCH_MENU_ENDS_START " " #code
#define LOGLINE_MATCH_MENU_SELECTION_START "match menu: selection "
#define LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(depth) " taken at depth " #depth
#define LOGLINE_MATCH_MENU_SELECTION_TAKEN(selection, depth) \
  LOGLINE_MATCH_MENU_SELECTION_START #selection LOGLINE_MATCH_MENU_SELECTION_TAKEN_END(depth)
#define LOGLINE_MATCH_MENU_SELECTION(selection) LOGLINE_MATCH_MENU_SELECTION_START #selection " taken"
#define LOGLINE_MATCH_MENU_BACK_START "match menu: back to selection"
#define LOGLINE_MATCH_MENU_BACK(selection, depth) \
  LOGLINE_MATCH_MENU_BACK_START " " #selection " at depth " #depth
// The match scene's placement steps and its fighters taken out of play
// (screens/match_control/match_session.cpp).
#define LOGLINE_MATCH_SCENE_PLACEMENT_STEP(from, to) "match scene: placement step " #from " -> " #to
#define LOGLINE_MATCH_SCENE_FIGHTERS_OUT "match scene: the fighters are taken out of play"
// The match menu's leave question, the operation's close and the values'
// store (screens/match_control/menu_presenter.cpp).
#define LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START "match menu: the leave question answered"
#define LOGLINE_MATCH_MENU_LEAVE_ANSWERED(answer) LOGLINE_MATCH_MENU_LEAVE_ANSWERED_START " " #answer
#define LOGLINE_MATCH_MENU_OPERATION_CLOSED \
  "match menu: the operation is closed; the fighters are placed again"
#define LOGLINE_MATCH_MENU_CLOSE_ENDS_PLACED "match menu: the operation's close ends with the fighters placed"
#define LOGLINE_MATCH_MENU_STORE_ENDS_PLACED "match menu: the values' store ends with the fighters placed"
#define LOGLINE_MATCH_MENU_RECORD_VALUES(which) "match menu: record values " #which
// A launch kind's outcome (screens/services/flow_request/service_launch_state.cpp).
#define LOGLINE_LAUNCH_STATE_START "launch state: launch kind"
#define LOGLINE_LAUNCH_STATE_ENDS(kind, outcome) \
  LOGLINE_LAUNCH_STATE_START " " #kind " ends with outcome " #outcome
// The routine a launch kind runs (title/sequence_switch.cpp).
#define LOGLINE_ROUTINE_TABLE_LAUNCH_KIND "routine table: launch kind"
#define LOGLINE_ROUTINE_TABLE_RUNS(kind, routine) \
  LOGLINE_ROUTINE_TABLE_LAUNCH_KIND " " #kind " runs routine " #routine
#define LOGLINE_ROUTINE_TABLE_UNKNOWN(kind, routine) \
  LOGLINE_ROUTINE_TABLE_LAUNCH_KIND " " #kind " names the unknown routine " #routine
#define LOGLINE_AUTOMATIC_MATCH_START_ON_PAD "automatic match: START on pad "
// The in-game flow's hold and restart notices (screens/ingame/in_game_flow_task.cpp).
#define LOGLINE_IN_GAME_HOLD_NOTICE "hold notice"
#define LOGLINE_IN_GAME_RESTART_NOTICE "set-up restart notice"
// The routine table read (engine/foundation/routine_table.cpp).
#define LOGLINE_ROUTINE_TABLE_READ(count) "routine table: " #count " routines read"
// The match set-up's objects released and the last match left
// (match/motion/match_setup_job.cpp).
#define LOGLINE_MATCH_SETUP_RELEASED "match scene: the set-up's objects are released"
#define LOGLINE_MATCH_SETUP_LAST_MATCH_LEFT "match set-up: the last match left"
// The match intro's start, its states and its step's states
// (match/steps/intro_start.cpp, match/steps/match_intro.cpp,
// match/steps/session_step.cpp).
#define LOGLINE_MATCH_INTRO_BEGUN "match intro: begun"
#define LOGLINE_MATCH_INTRO_STATE(from, to) "match intro: state " #from " -> " #to
#define LOGLINE_MATCH_INTRO_STATE_OF(from, to, fighter) \
  LOGLINE_MATCH_INTRO_STATE(from, to) " (fighter " #fighter ")"
#define LOGLINE_MATCH_INTRO_STEP_STATE(from, to) "match intro step: state " #from " -> " #to
// The scene start's states (match/arena/bout/scene_start_sequence.cpp).
#define LOGLINE_SCENE_START_STATE(from, to) "scene start: state " #from " -> " #to
// The bout's placement: whom each actor faces, each fighter placed and its
// figure (match/arena/bout/actor_walkers.cpp, match/arena/bout/bout_steps.cpp).
#define LOGLINE_BOUT_FACES(actor, side, other) \
  "bout placement: actor " #actor " on side " #side " faces actor " #other
#define LOGLINE_BOUT_PLACED(fighter) "bout: fighter " #fighter " placed"
#define LOGLINE_BOUT_PLACED_FIGURE(fighter, figure) LOGLINE_BOUT_PLACED(fighter) ", figure " #figure
// The fighter choice screen and the fighters' choices, and the winner screen's
// intro again (screens/ingame/flow_screens.cpp,
// screens/ingame_screens/choice/fighter_choice_screen.cpp).
#define LOGLINE_FIGHTER_CHOICE_OPENED "fighter choice: screen opened"
#define LOGLINE_FIGHTER_CHOICE_AUTOMATIC(a, b, seconds) ", automatic " #a " " #b ", " #seconds " seconds"
#define LOGLINE_FIGHTER_CHOICE_CLOSED "fighter choice: screen closed"
#define LOGLINE_FIGHTER_CHOOSES_AUTOMATICALLY(fighter) \
  "fighter choice: fighter " #fighter " chooses automatically"
#define LOGLINE_FIGHTER_TAKES_OPTION(fighter) "fighter choice: fighter " #fighter " takes option "
#define LOGLINE_WINNER_INTRO_AGAIN "in-game flow: the winner screen plays its intro again"
// The record screen's elements without an animation, its option chosen and a
// side with no fighter (screens/record_screen/).
#define LOGLINE_RECORD_SCREEN_BANNER_ELEMENT "record screen: banner element"
#define LOGLINE_RECORD_SCREEN_MARKER_ELEMENT "record screen: marker element"
#define LOGLINE_RECORD_SCREEN_OPTION "record screen: option"
#define LOGLINE_RECORD_SCREEN_OPTION_CELL LOGLINE_RECORD_SCREEN_OPTION " cell"
#define LOGLINE_RECORD_SCREEN_OPTION_CHOSEN(option) LOGLINE_RECORD_SCREEN_OPTION " " #option " chosen"
#define LOGLINE_RECORD_SCREEN_NO_FIGHTER "has no fighter it can choose"
// The match the front end starts (screens/manager/sequence4.cpp).
#define LOGLINE_FRONT_END_MATCH_STARTS "front end: the match starts"
#define LOGLINE_FRONT_END_MATCH_SLOT_CODES LOGLINE_FRONT_END_MATCH_STARTS " with slot codes"
#define LOGLINE_FRONT_END_MATCH_CODES(a, b) LOGLINE_FRONT_END_MATCH_SLOT_CODES " " #a " and " #b ","
// The title screen's idle end (screens/services/flow_request/title_service_driver.cpp).
#define LOGLINE_TITLE_NO_START "title screen: no START for "
// A sound cue plays, a named cue, and the actor sounds (match/sound/).
#define LOGLINE_SOUND_CUE(cue) "sound: cue " #cue
#define LOGLINE_SOUND_CUE_PLAYS(cue) LOGLINE_SOUND_CUE(cue) " plays"
#define LOGLINE_SOUND_CUE_NAME_IS "is cue "
#define LOGLINE_SOUND_CUE_NAMED(name) "sound: cue name " #name " " LOGLINE_SOUND_CUE_NAME_IS
#define LOGLINE_ACTOR_SOUNDS_STARTED "actor sounds: started"
#define LOGLINE_ACTOR_SOUND_FOLLOWED(slot) "actor sounds: slot " #slot " followed"
#define LOGLINE_ACTOR_SOUND_FOLLOWED_ACTION(slot, action) \
  LOGLINE_ACTOR_SOUND_FOLLOWED(slot) " (action " #action ")"
// The intro's info plates (screens/ingame/intro_display.cpp).
#define LOGLINE_INFO_PLATE "info plate: fighter"
#define LOGLINE_INFO_PLATE_OF(fighter) LOGLINE_INFO_PLATE " " #fighter
#define LOGLINE_INFO_PLATE_BUILT(fighter) LOGLINE_INFO_PLATE_OF(fighter) " built"
#define LOGLINE_INFO_PLATE_RELEASED(fighter) LOGLINE_INFO_PLATE_OF(fighter) " released"
#define LOGLINE_INFO_PLATE_SHOWS(fighter) LOGLINE_INFO_PLATE_OF(fighter) " shows"
#define LOGLINE_INFO_PLATE_HIDES(fighter) LOGLINE_INFO_PLATE_OF(fighter) " hides"
#define LOGLINE_INFO_PLATE_HIDES_PAGE(fighter, page) LOGLINE_INFO_PLATE_HIDES(fighter) " page " #page
// The pause menu's rows taken and menus cancelled
// (screens/ingame_screens/menus/pause_menu_controller.cpp).
#define LOGLINE_PAUSE_MENU_ROW(row) "pause menu: row " #row " taken"
#define LOGLINE_PAUSE_MENU_ROW_TAKEN(row, kind) LOGLINE_PAUSE_MENU_ROW(row) " on the menu of kind " #kind
#define LOGLINE_PAUSE_MENU_CANCELLED(kind) "pause menu: the menu of kind " #kind " is cancelled"
// The pause menu's exit and a controller that answers no more
// (screens/ingame/flow_pause.cpp).
#define LOGLINE_PAUSE_LEFT "in-game flow: pause menu left"
#define LOGLINE_PAUSE_LEFT_BY(exit) LOGLINE_PAUSE_LEFT " by exit " #exit
#define LOGLINE_PAUSE_LEFT_AT_CLOCK(exit) LOGLINE_PAUSE_LEFT_BY(exit) " at round clock"
#define LOGLINE_CONTROLLER_ANSWERS_NO_MORE(c) "in-game flow: controller " #c " answers no more"
// A fighter's exhaustion and recovery (match/condition/task_chp.cpp).
#define LOGLINE_CONDITION_FIGHTER "condition: fighter "
#define LOGLINE_CONDITION_EXHAUSTED " is exhausted"
#define LOGLINE_CONDITION_RECOVERED " has recovered"
// The gauge notices (screens/ingame/fighter_gauge_panel.cpp).
#define LOGLINE_GAUGE_NOTICE_SIDE "gauge notice: side "
#define LOGLINE_GAUGE_NOTICE_SHOWS(side, key, amount) \
  LOGLINE_GAUGE_NOTICE_SIDE #side " shows key " #key " amount " #amount
#define LOGLINE_GAUGE_NOTICE_DRAWS(side, a, b) \
  LOGLINE_GAUGE_NOTICE_SIDE #side " draws \"" #a "\" and \"" #b "\""
// The figure reactions' settings, range tables, count sets and groups
// (match/motion/stage/task_auem.cpp).
#define LOGLINE_FIGURE_REACTIONS_LOADED "figure reactions: settings loaded"
#define LOGLINE_FIGURE_REACTIONS_TABLE(table) "figure reactions: range table " #table " holds "
#define LOGLINE_FIGURE_REACTIONS_TABLE_HOLDS(table, count) \
  LOGLINE_FIGURE_REACTIONS_TABLE(table) #count " records"
#define LOGLINE_FIGURE_REACTIONS_TABLE_EMPTY(table) LOGLINE_FIGURE_REACTIONS_TABLE(table) "no records"
#define LOGLINE_FIGURE_REACTIONS_COUNT_SET(set) "figure reactions: count set " #set " gives the groups kinds "
#define LOGLINE_FIGURE_REACTIONS_GROUP(group, state) "figure reactions: group " #group " state " #state " -> "
#define LOGLINE_FIGURE_REACTIONS_ACTION "figure reactions: fighter action "
#define LOGLINE_FIGURE_REACTIONS_IN_RANGE " in range "
#define LOGLINE_FIGURE_REACTIONS_OF_TABLE " of table "
#define LOGLINE_FIGURE_REACTIONS_TO_STATE(group) ": group " #group " to state "
// The key-stream banks attached (match/actors/match_data_holder.cpp).
#define LOGLINE_KEY_STREAM_BANK(bank) "key-stream bank " #bank
#define LOGLINE_KEY_STREAM_BANK_ATTACHED(bank) LOGLINE_KEY_STREAM_BANK(bank) " attached"
#define LOGLINE_KEY_STREAM_ATTACHED(bank) "match data: " LOGLINE_KEY_STREAM_BANK_ATTACHED(bank)
#define LOGLINE_KEY_STREAM_NO_BANK(bank) LOGLINE_KEY_STREAM_BANK(bank) " is no bank"
// The motion data's keys of an action (match/motion/motion_stream.cpp).
#define LOGLINE_MOTION_DATA_ACTION "motion data: action "
#define LOGLINE_MOTION_DATA_ROTATIONS ": rotation keys for joints "
#define LOGLINE_MOTION_DATA_TRANSLATIONS "; translations of joints "
// A CMOP stream plays (match/joints/task_cmop.cpp).
#define LOGLINE_CMOP_STREAM "CMOP: stream "
// The light sets built, and no room for them (match/light_set_registry.cpp).
#define LOGLINE_LIGHT_SETS_BUILT(sets, records) "light sets: " #sets " built from " #records " records"
#define LOGLINE_LIGHT_SETS_NO_ROOM "light sets: no room"
// A stage effect's colour fade (match/arena/bout/stage_effect_command.cpp).
#define LOGLINE_STAGE_COLOUR_FADE(in, out) "stage effect: 'COBL' colour fade in " #in " frames, out in " #out
// An ATTS record's layer (match/motion/task_atts.cpp).
#define LOGLINE_ATTS_RECORD_LAYER(record, layer) \
  "ATTS: record " #record " acts on layer " #layer " of its 'MotS' task"
// The start gate that gave up on the stage's figures (match/arena/bout/match_flow_machine.cpp).
#define LOGLINE_START_GATE_FIGURES_UNBUILT "start gate: the stage's figure data never finished its build"
// A round that ends without its round-end state (match/steps/fight_step.cpp).
#define LOGLINE_FIGHT_NO_ROUND_END "reached no round-end state"
// A fighter side's states (screens/fighters/fighter_slot_controller.cpp).
#define LOGLINE_FIGHTER_SIDE_STATE(side, state) "fighter side " #side ": state " #state
// Draw commands dropped (render/commands/command_buffers.cpp,
// render/effects/ctrp/effect_renderer_draw.cpp).
#define LOGLINE_RENDER_COMMANDS_DROPPED "did not fit their buffer and were dropped"
#define LOGLINE_EFFECT_BUFFER_FULL "effect drawing: the command buffer is full"
