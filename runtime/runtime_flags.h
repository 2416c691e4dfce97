// The runtime's own flags (command line --name=value, environment, config).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/cvar.h"

// Folders.
ZORN_DECLARE_FLAG(std::string, game_data_root);
ZORN_DECLARE_FLAG(std::string, user_data_root);
ZORN_DECLARE_FLAG(std::string, update_data_root);
ZORN_DECLARE_FLAG(std::string, cache_root);
ZORN_DECLARE_FLAG(std::string, metadata_root);
// Takes 0 or more; a negative number is refused and the flag keeps the value it had.
ZORN_DECLARE_FLAG(int32_t, content_arrival_scan);
// Logging.
ZORN_DECLARE_FLAG(std::string, log_file);
// One of trace, debug, info, warn, warning, error, critical or off. Any other word is refused from
// every source and the level stays as it was.
ZORN_DECLARE_FLAG(std::string, log_level);
ZORN_DECLARE_FLAG(bool, log_verbose);
// Display.
ZORN_DECLARE_FLAG(bool, fullscreen);
// Guest.
ZORN_DECLARE_FLAG(int32_t, zorncrt_heap_size_mb);
ZORN_DECLARE_FLAG(std::string, launch_data_file);
ZORN_DECLARE_FLAG(std::string, launch_data);
// Rendering (kept for the GPU plug-in).
ZORN_DECLARE_FLAG(bool, execute_unclipped_draw_vs_on_cpu);
ZORN_DECLARE_FLAG(bool, gpu_allow_invalid_fetch_constants);
// Either fsr or bilinear; another word is refused.
ZORN_DECLARE_FLAG(std::string, present_effect);
ZORN_DECLARE_FLAG(int32_t, resolution_scale);
// One of none, fxaa or fxaa_extreme.
ZORN_DECLARE_FLAG(std::string, swap_post_effect);
// Takes 0 to 16, so 17 is refused, not lowered to 16.
ZORN_DECLARE_FLAG(int32_t, anisotropic_override);
ZORN_DECLARE_FLAG(bool, native_2x_msaa);
ZORN_DECLARE_FLAG(bool, async_shader_compilation);
ZORN_DECLARE_FLAG(int32_t, vulkan_pipeline_creation_threads);
ZORN_DECLARE_FLAG(bool, vsync);
ZORN_DECLARE_FLAG(int32_t, frame_limit);
ZORN_DECLARE_FLAG(bool, vulkan_sparse_shared_memory);
ZORN_DECLARE_FLAG(bool, vulkan_async_skip_incomplete_frames);
// Audio (kept for the audio system).
ZORN_DECLARE_FLAG(double, audio_output_gain);
ZORN_DECLARE_FLAG(int32_t, audio_highpass_hz);
ZORN_DECLARE_FLAG(bool, audio_force_stereo);
ZORN_DECLARE_FLAG(bool, audio_front_only);
ZORN_DECLARE_FLAG(int32_t, audio_maxqframes);
ZORN_DECLARE_FLAG(bool, xma_worker);
// User.
ZORN_DECLARE_FLAG(int32_t, user_language);
ZORN_DECLARE_FLAG(int32_t, user_country);
ZORN_DECLARE_FLAG(int32_t, profile_read_fails);
// Online play.
ZORN_DECLARE_FLAG(uint64_t, online_xuid);
ZORN_DECLARE_FLAG(std::string, online_name);
ZORN_DECLARE_FLAG(std::string, online_friends);
ZORN_DECLARE_FLAG(std::string, online_denied_privileges);
ZORN_DECLARE_FLAG(std::string, net_ip);
// Takes 1 to 65535. The test helper ConsolePortBase writes 40000 back as the default when it goes,
// so a new default has to be changed there too.
ZORN_DECLARE_FLAG(int32_t, net_port_base);
// Empty, or HOST:PORT with both parts present and the port from 1 to 65535; the host may be a name
// or an IPv4 address.
ZORN_DECLARE_FLAG(std::string, broker);
ZORN_DECLARE_FLAG(bool, voice_headset);
ZORN_DECLARE_FLAG(std::string, broker_script_fail);
