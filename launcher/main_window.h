// The launcher's only window: the "Game" tab (banner, status, PLAY, import)
// and the "Settings" tab.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QThread>
#include <atomic>
#include <initializer_list>
#include <memory>

#include "launcher/game_profile.h"
#include "launcher/launcher_settings.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class LauncherDialogs;

// The banner's least height: in a short window it gives way to the status
// and the buttons down to this; a strip of it still shows.
inline constexpr int kBannerMinimumHeight = 48;
// The window's least size: the buttons whole, a status line this many
// average characters wide, and the status and detail lines whole as they wrap
// at that width, each up to this many lines. A longer one scrolls there (at a
// larger size the banner gives way to it first).
inline constexpr int kStatusCharsAtLeastShown = 40;
inline constexpr int kStatusLinesAtLeastShown = 6;
inline constexpr int kDetailLinesAtLeastShown = 4;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  void refreshStatus();
  void refreshBanner();
  void applySettingsToControls();
  LauncherSettings settingsFromControls() const;
  void updateOpenDataFolderEnabled();

  // Replaces the system dialogs (tests answer them); null restores them.
  void setDialogs(std::unique_ptr<LauncherDialogs> dialogs);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Closing during an import (the window's own close request or the progress
  // dialog's) stops the worker and waits for it: the archive tool ended, the
  // scratch folder removed, the target left marked as unfinished, then the
  // window closes.
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void onPlayClicked();
  void onImportClicked();
  void onSettingsChanged();
  void onResetDefaultsClicked();
  void onBrowseUserDataRoot();
  void onBrowseLogDir();
  void onOpenDataFolder();

 private:
  friend struct MainWindowTestAccess;
  friend class ImportCompletion;

  QWidget* buildGameTab();
  QWidget* buildSettingsTab();
  // The settings page's groups, each with its controls.
  QGroupBox* buildGraphicsGroup(QWidget* page);
  QGroupBox* buildAudioGroup(QWidget* page);
  QGroupBox* buildStorageGroup(QWidget* page);
  QGroupBox* buildAdvancedGroup(QWidget* page);
  void connectSettingsControls();
  void addSettingRow(QFormLayout* form, const QString& label, QWidget* control, const QString& description);
  // One row of a settings group: its label, its control and the description under it.
  struct SettingRow {
    const char* label;
    QWidget* control;
    const char* description;
  };
  void addSettingRows(QFormLayout* form, std::initializer_list<SettingRow> rows);
  QWidget* makePathRow(QGroupBox* group, QLineEdit* edit, QPushButton* button);
  void browseFolderInto(QLineEdit* edit, const QString& caption);
  LauncherDialogs& dialogs();
  // Asks a running import to stop, waits for its worker and runs its completion.
  void stopImport();
  // The least room for the lines and buttons under the banner, for what they
  // say now: the window's least size follows from it.
  QSize leastGameTabContentSize() const;

  GameProfile profile;
  LauncherSettings settings;
  QString gameRoot;
  QString dataRoot;
  QLabel* bannerLabel = nullptr;
  QPixmap bannerPixmap;
  QSize lastBannerSize;
  QLabel* statusLabel = nullptr;
  QLabel* detailLabel = nullptr;
  QLabel* commandLabel = nullptr;
  QPushButton* playButton = nullptr;
  QPushButton* importButton = nullptr;

  QComboBox* resolutionScaleBox = nullptr;
  QComboBox* upscalingBox = nullptr;
  QComboBox* postEffectBox = nullptr;
  QSpinBox* anisotropicSpin = nullptr;
  QCheckBox* msaaCheck = nullptr;
  QCheckBox* asyncShaderCheck = nullptr;
  QSpinBox* pipelineThreadsSpin = nullptr;
  QCheckBox* vsyncCheck = nullptr;
  QSpinBox* frameLimitSpin = nullptr;
  QCheckBox* windowedCheck = nullptr;
  QDoubleSpinBox* audioGainSpin = nullptr;
  QSpinBox* highpassSpin = nullptr;
  QCheckBox* forceStereoCheck = nullptr;
  QCheckBox* frontOnlyCheck = nullptr;
  QSpinBox* queueFramesSpin = nullptr;
  QCheckBox* xmaWorkerCheck = nullptr;
  QLineEdit* userDataRootEdit = nullptr;
  QPushButton* userDataRootBrowse = nullptr;
  QPushButton* openDataFolderButton = nullptr;
  QLineEdit* logDirEdit = nullptr;
  QPushButton* logDirBrowse = nullptr;
  QComboBox* logLevelBox = nullptr;
  QCheckBox* sparseMemoryCheck = nullptr;
  QCheckBox* skipIncompleteCheck = nullptr;
  QSpinBox* userLanguageSpin = nullptr;
  QSpinBox* userCountrySpin = nullptr;
  QPushButton* resetButton = nullptr;

  std::unique_ptr<LauncherDialogs> dialogs_;
  // The running import, if any: its worker thread and the flag that asks it to stop.
  QPointer<QThread> importThread;
  std::shared_ptr<std::atomic<bool>> importStop;
};
