// The user's choices for the game program and the launcher's INI file.
#pragma once

#include <QString>

class QSettings;

struct LauncherSettings {
  int resolution_scale = 1;
  QString upscaling = QStringLiteral("FSR");
  QString swap_post_effect = QStringLiteral("fxaa");
  int anisotropic_override = 16;
  bool native_2x_msaa = false;
  bool async_shader_compilation = true;
  int vulkan_pipeline_creation_threads = 0;
  bool vsync = false;
  int frame_limit = 0;
  bool windowed = false;
  double audio_gain = 1.0;
  int audio_highpass_hz = 0;
  bool audio_force_stereo = false;
  bool audio_front_only = false;
  int audio_maxqframes = 0;
  bool xma_worker = true;
  QString user_data_root;
  QString log_dir;
  QString log_level = QStringLiteral("info");
  bool vulkan_sparse_shared_memory = false;
  bool vulkan_async_skip_incomplete_frames = false;
  int user_language = 0;
  int user_country = 0;
};

// Set by hand only; the launcher reads it at start and after an import.
inline constexpr const char* kDataRootKey = "paths/data_root";

// A folder setting as the launcher uses it: a leading "~" (alone or before a
// "/") stands for the user's home folder, as in a shell; typed that way it
// would otherwise become a folder named "~" in the working folder.
QString expandHomeFolder(const QString& path);

LauncherSettings loadSettings();
// The same read from the given store (an INI file of another place).
LauncherSettings loadSettings(QSettings& store);
void saveSettings(const LauncherSettings& settings);
// The program's one user-scope INI settings object.
QSettings& sharedSettings();
