// Reaches the main window's private members for the tests.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "launcher/main_window.h"

// Gives tests the window's private state without adding public getters to it. This works only
// while MainWindow names this struct as a friend, so the struct must keep its name and stay
// outside any namespace. A renamed window member has to be followed here, while the tests keep
// using the same method name.
struct MainWindowTestAccess {
  // Holds a reference and owns nothing, so the window must outlive this object.
  explicit MainWindowTestAccess(MainWindow& w) : w(w) {}
  MainWindow& w;

  QString gameRoot() const { return w.gameRoot; }
  QString dataRoot() const { return w.dataRoot; }
  // Returns the live record by reference, so a test sees later edits; the two folder getters above
  // return copies.
  const LauncherSettings& settings() const { return w.settings; }
  // This and the following getters hand out the window's own widgets, which a test must not
  // delete.
  QLabel* banner() const { return w.bannerLabel; }
  QLabel* status() const { return w.statusLabel; }
  QLabel* detail() const { return w.detailLabel; }
  QLabel* command() const { return w.commandLabel; }
  QPushButton* play() const { return w.playButton; }
  QPushButton* import() const { return w.importButton; }
  QComboBox* resolution() const { return w.resolutionScaleBox; }
  QComboBox* upscaling() const { return w.upscalingBox; }
  QComboBox* postEffect() const { return w.postEffectBox; }
  QSpinBox* anisotropic() const { return w.anisotropicSpin; }
  QSpinBox* pipelineThreads() const { return w.pipelineThreadsSpin; }
  QSpinBox* frameLimit() const { return w.frameLimitSpin; }
  QCheckBox* windowed() const { return w.windowedCheck; }
  QCheckBox* msaa() const { return w.msaaCheck; }
  QDoubleSpinBox* audioGain() const { return w.audioGainSpin; }
  QSpinBox* highpass() const { return w.highpassSpin; }
  QSpinBox* queueFrames() const { return w.queueFramesSpin; }
  QCheckBox* xmaWorker() const { return w.xmaWorkerCheck; }
  QLineEdit* userDataRoot() const { return w.userDataRootEdit; }
  QLineEdit* logDir() const { return w.logDirEdit; }
  QPushButton* openDataFolder() const { return w.openDataFolderButton; }
  QPushButton* browseUserDataRoot() const { return w.userDataRootBrowse; }
  QComboBox* logLevel() const { return w.logLevelBox; }
  QSpinBox* userLanguage() const { return w.userLanguageSpin; }
  QSpinBox* userCountry() const { return w.userCountrySpin; }
  QPushButton* reset() const { return w.resetButton; }
};
