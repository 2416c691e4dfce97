/*
 * Moves LauncherSettings to and from the "settings" group of an INI file. Loading and saving both
 * walk forEachSetting with a visitor of their own, so a new setting needs a field and one line
 * there. Both work on the one store from sharedSettings, unless a caller hands loadSettings
 * another.
 */
#include "launcher/launcher_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "launcher/game_profile.h"

namespace {

// One table drives load and save so the two never disagree on keys or order.
template <typename Visit>
void forEachSetting(LauncherSettings& s, Visit&& visit) {
  // The texts are the keys in the user's file: after a rename the old value is no longer found and
  // the default applies.
  visit("resolution_scale", s.resolution_scale);
  visit("upscaling", s.upscaling);
  visit("swap_post_effect", s.swap_post_effect);
  visit("anisotropic_override", s.anisotropic_override);
  visit("native_2x_msaa", s.native_2x_msaa);
  visit("async_shader_compilation", s.async_shader_compilation);
  visit("vulkan_pipeline_creation_threads", s.vulkan_pipeline_creation_threads);
  visit("vsync", s.vsync);
  visit("frame_limit", s.frame_limit);
  visit("windowed", s.windowed);
  visit("audio_gain", s.audio_gain);
  visit("audio_highpass_hz", s.audio_highpass_hz);
  visit("audio_force_stereo", s.audio_force_stereo);
  visit("audio_front_only", s.audio_front_only);
  visit("audio_maxqframes", s.audio_maxqframes);
  visit("xma_worker", s.xma_worker);
  visit("user_data_root", s.user_data_root);
  visit("log_dir", s.log_dir);
  visit("log_level", s.log_level);
  visit("vulkan_sparse_shared_memory", s.vulkan_sparse_shared_memory);
  visit("vulkan_async_skip_incomplete_frames", s.vulkan_async_skip_incomplete_frames);
  visit("user_language", s.user_language);
  visit("user_country", s.user_country);
}

// The field's type picks the overload, as an INI file hands values back as text. Text that is no
// number gives 0, not the field's default.
void readValue(const QVariant& v, int& out) { out = v.toInt(); }
void readValue(const QVariant& v, bool& out) { out = v.toBool(); }
void readValue(const QVariant& v, double& out) { out = v.toDouble(); }
void readValue(const QVariant& v, QString& out) { out = v.toString(); }

}  // namespace

QSettings& sharedSettings() {
  // Built at the first call with the application name of that moment; a name set later does not
  // move the file.
  static QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                            QString::fromLatin1(kOrganizationName), QCoreApplication::applicationName());
  return settings;
}

LauncherSettings loadSettings() { return loadSettings(sharedSettings()); }

LauncherSettings loadSettings(QSettings& store) {
  LauncherSettings s;
  store.beginGroup(QStringLiteral("settings"));
  // The field still holds its default here and serves as the fallback: without a "log_level" key
  // it stays "info".
  forEachSetting(s, [&](const char* key, auto& field) {
    readValue(store.value(QLatin1String(key), QVariant::fromValue(field)), field);
  });
  store.endGroup();
  return s;
}

void saveSettings(const LauncherSettings& settings) {
  // A copy, because forEachSetting takes a reference it may write through.
  LauncherSettings s = settings;
  QSettings& store = sharedSettings();
  store.beginGroup(QStringLiteral("settings"));
  forEachSetting(s, [&](const char* key, auto& field) { store.setValue(QLatin1String(key), field); });
  store.endGroup();
  // Writes the file now instead of at some later time, so the choices are stored before the game
  // starts.
  store.sync();
}

QString expandHomeFolder(const QString& path) {
  if (path == QLatin1String("~")) return QDir::homePath();
  // mid(1) drops only the "~" and keeps the slash: "~/logs" becomes the home folder plus "/logs".
  // A form such as "~name/logs" is returned unchanged.
  if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
  return path;
}
