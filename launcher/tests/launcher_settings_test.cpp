/*
 * Checks where the settings file lies, which defaults apply without it, and that a record survives
 * saving and loading. saveSettings and loadSettings both work on the one file behind
 * sharedSettings(), which the tests also read as raw text or through a second QSettings. A test
 * that writes the file by hand must call sync() before loading, so that the shared object takes in
 * the new text.
 */
#include "launcher/launcher_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "launcher/tests/test_support.h"

namespace {

class LauncherSettingsTest : public launcher_test::LauncherTest {
 protected:
  // Reads the bytes on disk, so it shows a save only if saveSettings has already written the file
  // out rather than kept the values in memory.
  QString iniText() { return QString::fromUtf8(launcher_test::readFile(sharedSettings().fileName())); }
};

TEST_F(LauncherSettingsTest, FileLiesUnderTheOrganisationAndApplicationInIniFormat) {
  EXPECT_EQ(sharedSettings().format(), QSettings::IniFormat);
  // The organisation name becomes the folder and the application name the file, so changing either
  // one would leave a user's existing settings behind.
  EXPECT_TRUE(sharedSettings().fileName().endsWith(QStringLiteral("/Tessaly/Brindle Launcher.ini")))
      << sharedSettings().fileName().toStdString();
  // The environment variable decides the location, and with it which file these tests write to.
  EXPECT_TRUE(sharedSettings().fileName().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
}

TEST_F(LauncherSettingsTest, DefaultsWithoutAFileAndNothingCreated) {
  const LauncherSettings s = loadSettings();
  EXPECT_EQ(s.resolution_scale, 1);
  EXPECT_EQ(s.upscaling, QStringLiteral("FSR"));
  EXPECT_EQ(s.swap_post_effect, QStringLiteral("fxaa"));
  EXPECT_EQ(s.anisotropic_override, 16);
  EXPECT_FALSE(s.native_2x_msaa);
  EXPECT_TRUE(s.async_shader_compilation);
  EXPECT_EQ(s.vulkan_pipeline_creation_threads, 0);
  EXPECT_FALSE(s.vsync);
  EXPECT_EQ(s.frame_limit, 0);
  EXPECT_FALSE(s.windowed);
  EXPECT_EQ(s.audio_gain, 1.0);
  EXPECT_EQ(s.audio_highpass_hz, 0);
  EXPECT_FALSE(s.audio_force_stereo);
  EXPECT_FALSE(s.audio_front_only);
  EXPECT_EQ(s.audio_maxqframes, 0);
  EXPECT_TRUE(s.xma_worker);
  EXPECT_TRUE(s.user_data_root.isEmpty());
  EXPECT_TRUE(s.log_dir.isEmpty());
  EXPECT_EQ(s.log_level, QStringLiteral("info"));
  EXPECT_FALSE(s.vulkan_sparse_shared_memory);
  EXPECT_FALSE(s.vulkan_async_skip_incomplete_frames);
  EXPECT_EQ(s.user_language, 0);
  EXPECT_EQ(s.user_country, 0);
  // Loading must not write the defaults back: an absent key stays absent until the first save.
  EXPECT_TRUE(sharedSettings().allKeys().isEmpty());
}

TEST_F(LauncherSettingsTest, FirstSaveWritesAll23KeysAndTheyRoundTrip) {
  saveSettings(LauncherSettings());
  const QString text = iniText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("[settings]"))) << text.toStdString();
  QSettings file(sharedSettings().fileName(), QSettings::IniFormat);
  file.beginGroup(QStringLiteral("settings"));
  // The count equals the number of fields in the record, so a new setting has to raise it.
  // childKeys() lists only keys directly in this group.
  EXPECT_EQ(file.childKeys().size(), 23);
  EXPECT_TRUE(text.contains(QStringLiteral("xma_worker=true")));
  EXPECT_TRUE(text.contains(QStringLiteral("resolution_scale=1")));

  // Each field gets a value other than its default; one that was not saved or not loaded would
  // come back as the default and fail below.
  LauncherSettings changed;
  changed.resolution_scale = 3;
  changed.upscaling = QStringLiteral("Bilinear");
  changed.swap_post_effect = QStringLiteral("fxaa_extreme");
  changed.anisotropic_override = 4;
  changed.native_2x_msaa = true;
  changed.async_shader_compilation = false;
  changed.vulkan_pipeline_creation_threads = 6;
  changed.vsync = true;
  changed.frame_limit = 75;
  changed.windowed = true;
  changed.audio_gain = 0.35;
  changed.audio_highpass_hz = 120;
  changed.audio_force_stereo = true;
  changed.audio_front_only = true;
  changed.audio_maxqframes = 64;
  changed.xma_worker = false;
  changed.user_data_root = QStringLiteral("/saves/here");
  // The space checks that the path comes back whole from the INI text.
  changed.log_dir = QStringLiteral("/logs with space");
  changed.log_level = QStringLiteral("debug");
  changed.vulkan_sparse_shared_memory = true;
  changed.vulkan_async_skip_incomplete_frames = true;
  changed.user_language = 1033;
  changed.user_country = 103;
  saveSettings(changed);
  const LauncherSettings back = loadSettings();
  EXPECT_EQ(back.resolution_scale, 3);
  EXPECT_EQ(back.upscaling, changed.upscaling);
  EXPECT_EQ(back.swap_post_effect, changed.swap_post_effect);
  EXPECT_EQ(back.anisotropic_override, 4);
  EXPECT_TRUE(back.native_2x_msaa);
  EXPECT_FALSE(back.async_shader_compilation);
  EXPECT_EQ(back.vulkan_pipeline_creation_threads, 6);
  EXPECT_TRUE(back.vsync);
  EXPECT_EQ(back.frame_limit, 75);
  EXPECT_TRUE(back.windowed);
  // 0.35 has no exact binary form and passes through text, so the comparison allows a tiny
  // rounding difference; the default 1.0 is exact.
  EXPECT_DOUBLE_EQ(back.audio_gain, 0.35);
  EXPECT_EQ(back.audio_highpass_hz, 120);
  EXPECT_TRUE(back.audio_force_stereo);
  EXPECT_TRUE(back.audio_front_only);
  EXPECT_EQ(back.audio_maxqframes, 64);
  EXPECT_FALSE(back.xma_worker);
  EXPECT_EQ(back.user_data_root, changed.user_data_root);
  EXPECT_EQ(back.log_dir, changed.log_dir);
  EXPECT_EQ(back.log_level, changed.log_level);
  EXPECT_TRUE(back.vulkan_sparse_shared_memory);
  EXPECT_TRUE(back.vulkan_async_skip_incomplete_frames);
  EXPECT_EQ(back.user_language, 1033);
  EXPECT_EQ(back.user_country, 103);
}

TEST_F(LauncherSettingsTest, HandWrittenValuesLoadAsQtConvertsThem) {
  launcher_test::writeFile(sharedSettings().fileName(),
                           "[settings]\nresolution_scale=lots\nvsync=true\nxma_worker=false\n"
                           "anisotropic_override=40\n[paths]\ndata_root=/by/hand\n");
  // The file changed without the shared object's knowledge; sync() makes it read the new contents.
  sharedSettings().sync();
  const LauncherSettings s = loadSettings();
  // A key that is present but not a number converts to 0, not to the default 1. The default is
  // used only when the key is missing.
  EXPECT_EQ(s.resolution_scale, 0);
  EXPECT_TRUE(s.vsync);
  EXPECT_FALSE(s.xma_worker);
  EXPECT_EQ(s.anisotropic_override, 40);  // unchanged; the settings page clamps it
  EXPECT_EQ(s.frame_limit, 0);            // missing: the default
  EXPECT_EQ(s.upscaling, QStringLiteral("FSR"));
  // This key lies in the [paths] group, outside the record that loadSettings returns, so it is
  // read directly.
  EXPECT_EQ(sharedSettings().value(QLatin1String(kDataRootKey)).toString(), QStringLiteral("/by/hand"));
}

TEST_F(LauncherSettingsTest, SavingNeverCreatesTheDataRootKey) {
  saveSettings(LauncherSettings());
  // contains() is used because an empty value would also count as a created key.
  EXPECT_FALSE(sharedSettings().contains(QLatin1String(kDataRootKey)));
}

}  // namespace
