/*
 * Defines the runtime's flags with their defaults, groups and help texts, then narrows the values
 * some of them take. The text checkers share one convention: an empty result accepts the value,
 * and any other result says what was expected. An initialiser at the end attaches the limits
 * through the registrar objects that belong to the flags. It must stay below the definitions,
 * because objects of one source file are initialised in the order they are written.
 */
#include "runtime/runtime_flags.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "runtime/xapi/xsession_broker.h"

// Defaults of the launcher-passed flags follow the launcher's own defaults,
// so a game started by hand looks like one started from the launcher.

ZORN_DEFINE_STRING(game_data_root, "", "Storage", "Folder holding the game data (default.xex)");
ZORN_DEFINE_STRING(user_data_root, "", "Storage", "Folder for saves and profiles; empty: the user folder");
ZORN_DEFINE_STRING(update_data_root, "", "Storage", "Folder holding title update data");
ZORN_DEFINE_STRING(cache_root, "", "Storage", "Folder for caches; empty: <user_data_root>/cache");
ZORN_DEFINE_STRING(metadata_root, "", "Storage", "Folder holding title metadata");
// Counted from 1, so 0 is free to mean never; the limit at the end refuses negative values.
ZORN_DEFINE_INT32(content_arrival_scan, 0, "Storage",
                  "The content enumeration (from 1) at which the game data's arriving packages finish "
                  "downloading to the default device; 0: never");

ZORN_DEFINE_STRING(log_file, "", "Logging", "Log file; empty: logs/<app>.log beside the program");
ZORN_DEFINE_STRING(log_level, "info", "Logging", "Log level: trace, debug, info, warn, error, off");
ZORN_DEFINE_BOOL(log_verbose, false, "Logging", "Turns log level info into trace");

ZORN_DEFINE_BOOL(fullscreen, false, "Display", "Start in fullscreen");

// 64 MiB: the console's C runtime heap fits in a fraction of its memory.
ZORN_DEFINE_INT32(zorncrt_heap_size_mb, 64, "Kernel", "Size of the guest C-runtime heap in MiB");
ZORN_DEFINE_STRING(launch_data_file, "", "Kernel", "File with the launch data handed over by a relaunch");
ZORN_DEFINE_STRING(launch_data, "", "Kernel",
                   "Launch data the console starts the title with, as hexadecimal bytes (a start into an "
                   "accepted invitation); --launch_data_file wins when both are given");

ZORN_DEFINE_BOOL(execute_unclipped_draw_vs_on_cpu, false, "GPU",
                 "Run vertex shaders of unclipped draws on the CPU");
ZORN_DEFINE_BOOL(gpu_allow_invalid_fetch_constants, false, "GPU", "Tolerate invalid texture fetch constants");
// The words are listed again in the choices at the end, so a new effect must be added there too or
// it is refused.
ZORN_DEFINE_STRING(present_effect, "fsr", "GPU", "Upscaling effect at present: fsr or bilinear");
ZORN_DEFINE_INT32(resolution_scale, 1, "GPU", "Render resolution scale");
ZORN_DEFINE_STRING(swap_post_effect, "fxaa", "GPU", "Post effect at swap: none, fxaa or fxaa_extreme");
ZORN_DEFINE_INT32(anisotropic_override, 0, "GPU", "Anisotropic filtering override; 0 keeps the title's");
ZORN_DEFINE_BOOL(native_2x_msaa, false, "GPU", "Use native 2x MSAA");
ZORN_DEFINE_BOOL(async_shader_compilation, true, "GPU", "Compile shaders in the background");
ZORN_DEFINE_INT32(vulkan_pipeline_creation_threads, 0, "GPU", "Pipeline creation threads; 0 chooses");
ZORN_DEFINE_BOOL(vsync, false, "GPU", "The window's swap waits for the display's vertical sync");
ZORN_DEFINE_INT32(frame_limit, 0, "GPU",
                  "Most window repaints a second; 0: no limit of its own (one per refresh)");
ZORN_DEFINE_BOOL(vulkan_sparse_shared_memory, false, "GPU", "Use sparse binding for shared memory");
ZORN_DEFINE_BOOL(vulkan_async_skip_incomplete_frames, false, "GPU",
                 "Skip frames whose shaders are not ready");

ZORN_DEFINE_DOUBLE(audio_output_gain, 1.0, "APU", "Output gain");
ZORN_DEFINE_INT32(audio_highpass_hz, 0, "APU", "High-pass filter cut-off in Hz; 0: off");
ZORN_DEFINE_BOOL(audio_force_stereo, false, "APU", "Mix down to stereo");
ZORN_DEFINE_BOOL(audio_front_only, false, "APU", "Play on the front speakers only");
ZORN_DEFINE_INT32(audio_maxqframes, 0, "APU", "Most audio frames queued; 0 chooses");
ZORN_DEFINE_BOOL(xma_worker, true, "APU", "Decode XMA on a worker thread");

ZORN_DEFINE_INT32(user_language, 0, "User", "Console language; 0: the system's");
ZORN_DEFINE_INT32(user_country, 0, "User", "Console country; 0: the system's");
// The console's profile storage failing for a while, as a road meets it.
ZORN_DEFINE_INT32(profile_read_fails, 0, "User",
                  "Tests: the console fails this many first reads of a profile's settings; 0: none");

// User 0 of the console's user table takes these when they are set, so two
// instances on one machine can be told apart.
ZORN_DEFINE_FLAG(uint64_t, online_xuid, 0, "Online", "The 64-bit user id of user 0; 0: the table's own");
ZORN_DEFINE_STRING(online_name, "", "Online", "The name of user 0; empty: the table's own");
ZORN_DEFINE_STRING(online_friends, "", "Online",
                   "User 0's friends: ID:NAME pairs (64-bit ids, decimal or 0x) separated by commas");
ZORN_DEFINE_STRING(online_denied_privileges, "", "Online",
                   "Privileges user 0's online account is denied, as decimal numbers separated by commas");
ZORN_DEFINE_STRING(net_ip, "", "Online",
                   "The IPv4 address the console's network uses; empty: where the session broker reaches it "
                   "(127.0.0.1 without a broker)");
ZORN_DEFINE_INT32(net_port_base, 40000, "Online", "The first UDP port of the console's peer transport");
// Only the form is checked at start-up; a well-formed name that does not resolve passes
// BrokerCheck.
ZORN_DEFINE_STRING(broker, "", "Online",
                   "HOST:PORT of the session broker (a name or an address); empty: none");
ZORN_DEFINE_BOOL(voice_headset, false, "Online",
                 "User 0 wears a headset: the voice engine captures silence from it");
// A road's scripted refusal: the broker stand-in fails requests as a test
// beside it would script it, at a point of this console's own requests.
ZORN_DEFINE_STRING(
    broker_script_fail, "", "Online",
    "Tests: COUNT,CODE,KIND[,AT[,NTH]][,own]: just before this console's NTH (1) session broker "
    "request of kind AT (KIND), the broker is told to fail its next COUNT requests of kind KIND with "
    "CODE (any console's; this console's only with own); empty: none");

namespace {

using zorn::cvar::FlagRegistrar;

std::string IPv4Check(const std::string& text) {
  in_addr address{};
  return text.empty() || ::inet_pton(AF_INET, text.c_str(), &address) == 1 ? std::string()
                                                                           : "an IPv4 address (a.b.c.d)";
}

bool PortText(const std::string& text) {
  // Five digits are enough for 65535 and keep strtol far from overflow. The digit test also
  // refuses signs and spaces, which strtol would accept.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long port = std::strtol(text.c_str(), nullptr, 10);
  // "0" and "65536" get past the digit test and are refused here; "00080" passes as 80.
  return port >= 1 && port <= 65535;
}

// A broker is a host (a name or an address, resolved when the console
// connects) and a port.
std::string BrokerCheck(const std::string& text) {
  // The last colon splits host from port: in "localhost:4000" it is at 9, and the port text is
  // "4000".
  const size_t colon = text.rfind(':');
  // A colon at position 0 would mean an empty host, so ":4000" is refused. Testing for npos first
  // matters, because substr(colon + 1) would otherwise wrap to 0 and test the whole text as a
  // port.
  if (text.empty() || (colon != std::string::npos && colon > 0 &&
                       text.find_first_of(" \t") == std::string::npos && PortText(text.substr(colon + 1))))
    return {};
  return "empty or HOST:PORT (a host name or an IPv4 address, a port from 1 to 65535)";
}

// Privilege numbers are bytes (the console's privileges are 0..255).
std::string PrivilegeListCheck(const std::string& text) {
  const std::string expected = "privilege numbers from 0 to 255 separated by commas";
  if (text.empty()) return {};
  size_t start = 0;
  // The bound is "<=" so that a trailing comma is caught. For "5," the first entry ends at 1 and
  // start becomes 2, the text's size; one more turn then finds an empty entry and refuses the
  // list. For "5" start becomes 2, past the size of 1, and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    // The order matters: stoul throws on text without a number, so it runs only once the entry is
    // known to be one to three digits. "255" passes and "256" is refused; a space after a comma is
    // refused as well.
    if (entry.empty() || entry.size() > 3 || entry.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(entry) > 255)
      return expected;
    start = end + 1;
  }
  return {};
}

// Friends are ID:NAME pairs: a 64-bit id that is not 0 (decimal or 0x), a
// name of at most 15 bytes.
std::string FriendListCheck(const std::string& text) {
  const std::string expected =
      "ID:NAME pairs separated by commas (an id from 1 to 2^64-1, a name of 1 to 15 bytes)";
  if (text.empty()) return {};
  size_t start = 0;
  // Runs once more when the text ends in a comma, as in PrivilegeListCheck, so the empty last
  // entry is refused.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    // The first colon ends the id, so a name may hold further colons but no comma, as commas have
    // already split the list.
    const size_t colon = entry.find(':');
    // For "7:Ann" the colon is at 1 and the size is 5, which leaves 5 - 1 - 1 = 3 bytes of name.
    // The limit counts bytes, so a UTF-8 name may reach it with fewer than 15 characters.
    if (colon == std::string::npos || colon == 0 || entry.size() - colon - 1 == 0 ||
        entry.size() - colon - 1 > 15)
      return expected;
    const std::string id = entry.substr(0, colon);
    // Needs a digit after the prefix: a bare "0x" counts as decimal and is then refused for its
    // "x".
    const bool hex = id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X');
    const std::string digits = hex ? id.substr(2) : id;
    // Checking the digits first keeps out a sign, which strtoull would take: "-1" would come back
    // as 2^64-1 without an error. Sixteen hexadecimal digits fill 64 bits exactly, and 2^64-1 has
    // 20 decimal digits.
    if (digits.empty() ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos ||
        digits.size() > (hex ? 16u : 20u))
      return expected;
    // strtoull sets errno only on failure and leaves it alone on success, so an ERANGE left by an
    // earlier call would refuse a good id.
    errno = 0;
    const unsigned long long value = std::strtoull(id.c_str(), nullptr, 0);
    // Twenty decimal digits can still be too large: 18446744073709551616 is 2^64 and gives ERANGE.
    if (value == 0 || errno == ERANGE) return expected;
    start = end + 1;
  }
  return {};
}

std::string BrokerScriptCheck(const std::string& text) {
  zorn::xapi::BrokerScriptFail script;
  // Uses the session broker's own parser, so the check and the parser cannot disagree on the form;
  // the parsed script is dropped.
  if (text.empty() || zorn::xapi::ParseBrokerScriptFail(text, &script)) return {};
  return "empty or COUNT,CODE,KIND[,AT[,NTH]][,own]";
}

// What the flags take beyond their types' parse: a value outside it is
// warned at start-up and the flag keeps its default.
[[maybe_unused]] const bool kFlagValuesLimited = [] {
  // Holds the level words that logging.h lists for ParseLogLevel, which reads an unknown word as
  // info; the two lists must be kept alike.
  zornFlagRegistrar_log_level.apply_(
      FlagRegistrar::choices({"trace", "debug", "info", "warn", "warning", "error", "critical", "off"}));
  zornFlagRegistrar_present_effect.apply_(FlagRegistrar::choices({"fsr", "bilinear"}));
  zornFlagRegistrar_swap_post_effect.apply_(FlagRegistrar::choices({"none", "fxaa", "fxaa_extreme"}));
  // A nullopt bound leaves that side open, so only negative values are refused.
  zornFlagRegistrar_content_arrival_scan.apply_(FlagRegistrar::range(0, std::nullopt));
  // In MiB, like the flag; the default of 64 lies inside. A default changed above must stay within
  // its limit here.
  zornFlagRegistrar_zorncrt_heap_size_mb.apply_(FlagRegistrar::range(1, 512));
  zornFlagRegistrar_resolution_scale.apply_(FlagRegistrar::range(1, 8));
  zornFlagRegistrar_anisotropic_override.apply_(FlagRegistrar::range(0, 16));
  zornFlagRegistrar_vulkan_pipeline_creation_threads.apply_(FlagRegistrar::range(0, 256));
  zornFlagRegistrar_audio_output_gain.apply_(FlagRegistrar::range(0, std::nullopt));
  zornFlagRegistrar_audio_highpass_hz.apply_(FlagRegistrar::range(0, 20000));
  zornFlagRegistrar_audio_maxqframes.apply_(FlagRegistrar::range(0, std::nullopt));
  zornFlagRegistrar_user_language.apply_(FlagRegistrar::range(0, std::nullopt));
  zornFlagRegistrar_user_country.apply_(FlagRegistrar::range(0, std::nullopt));
  // Wraps a function of the kind above, whose non-empty result marks the value as refused.
  zornFlagRegistrar_net_ip.apply_(FlagRegistrar::checked(IPv4Check));
  zornFlagRegistrar_net_port_base.apply_(FlagRegistrar::range(1, 65535));
  zornFlagRegistrar_broker.apply_(FlagRegistrar::checked(BrokerCheck));
  zornFlagRegistrar_online_denied_privileges.apply_(FlagRegistrar::checked(PrivilegeListCheck));
  zornFlagRegistrar_online_friends.apply_(FlagRegistrar::checked(FriendListCheck));
  zornFlagRegistrar_broker_script_fail.apply_(FlagRegistrar::checked(BrokerScriptCheck));
  // The value itself carries nothing; initialising the constant is what runs the calls, hence
  // maybe_unused.
  return true;
}();

}  // namespace
