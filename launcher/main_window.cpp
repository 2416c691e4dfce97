#include "launcher/main_window.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "launcher/game_detection.h"
#include "launcher/launch_plan.h"
#include "launcher/launcher_dialogs.h"
#include "launcher/program_file_set.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), profile(gameProfile()) {
  setWindowTitle(profile.windowTitle);
  resize(640, 540);

  settings = loadSettings();
  gameRoot = detectGameRoot(profile);
  dataRoot = sharedSettings().value(QLatin1String(kDataRootKey)).toString();
  if (dataRoot.isEmpty()) dataRoot = gameRoot;

  auto* tabs = new QTabWidget(this);
  // No frame around the pages: they paint their own background, so the pane
  // stays invisible without a style rule of its own.
  tabs->setDocumentMode(true);
  tabs->tabBar()->setDrawBase(false);
  setCentralWidget(tabs);
  tabs->addTab(buildGameTab(), QStringLiteral("Game"));
  tabs->addTab(buildSettingsTab(), QStringLiteral("Settings"));

  applySettingsToControls();
  connectSettingsControls();
  refreshStatus();
}

// A window destroyed during an import (without a close) still ends its worker.
MainWindow::~MainWindow() { stopImport(); }

QWidget* MainWindow::buildGameTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(QStringLiteral("gameTab"));
  auto* layout = new QVBoxLayout(tab);

  bannerLabel = new QLabel(tab);
  bannerLabel->setObjectName(QStringLiteral("bannerLabel"));
  bannerLabel->setAlignment(Qt::AlignCenter);
  // The shown picture must not hold the window at its width: the label follows
  // the window and refreshBanner fits the picture to it.
  bannerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  bannerPixmap.load(QStringLiteral(":/assets/banner.png"));

  statusLabel = new QLabel(tab);
  statusLabel->setObjectName(QStringLiteral("statusLabel"));
  detailLabel = new QLabel(tab);
  detailLabel->setWordWrap(true);
  playButton = new QPushButton(QStringLiteral("PLAY"), tab);
  playButton->setObjectName(QStringLiteral("playButton"));
  importButton = new QPushButton(QStringLiteral("Import XBLA package or archive..."), tab);
  commandLabel = new QLabel(tab);
  commandLabel->setObjectName(QStringLiteral("commandLabel"));
  commandLabel->setWordWrap(true);
  commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  layout->addWidget(bannerLabel);
  layout->addWidget(statusLabel);
  layout->addWidget(detailLabel);
  layout->addWidget(playButton);
  layout->addWidget(importButton);
  layout->addWidget(commandLabel);
  layout->addStretch();

  connect(playButton, &QPushButton::clicked, this, &MainWindow::onPlayClicked);
  connect(importButton, &QPushButton::clicked, this, &MainWindow::onImportClicked);
  return tab;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  refreshBanner();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  refreshBanner();
}

void MainWindow::refreshBanner() {
  if (!bannerLabel || bannerPixmap.isNull()) return;
  const int width = std::max(1, bannerLabel->width());
  // The banner is only ever scaled down, never enlarged.
  const QPixmap shown = width < bannerPixmap.width()
                            ? bannerPixmap.scaledToWidth(width, Qt::SmoothTransformation)
                            : bannerPixmap;
  if (shown.size() == lastBannerSize && !bannerLabel->pixmap().isNull()) return;
  bannerLabel->setFixedHeight(shown.height());
  bannerLabel->setPixmap(shown);
  lastBannerSize = shown.size();
}

void MainWindow::refreshStatus() {
  if (gameRoot.isEmpty()) {
    statusLabel->setText(QStringLiteral("%1: not found").arg(profile.displayTitle));
    detailLabel->clear();
    playButton->setEnabled(false);
    return;
  }
  const ProgramSetSearch search = locateProgramSet(profile, gameRoot);
  if (search.found) {
    if (QDir::cleanPath(gameRoot) == search.folder) {
      statusLabel->setText(QStringLiteral("%1: ready").arg(profile.displayTitle));
    } else {
      statusLabel->setText(QStringLiteral("%1: ready \u2014 data %2, program %3")
                               .arg(profile.displayTitle, gameRoot, search.folder));
    }
    detailLabel->setText(gameRoot);
  } else {
    statusLabel->setText(QStringLiteral("%1: program files not found").arg(profile.displayTitle));
    detailLabel->setText(QStringLiteral("%1\nSearched for the program set in: %2")
                             .arg(gameRoot, search.searched.join(QStringLiteral(", "))));
  }
  // A missing program set is reported again, in full, when PLAY is pressed.
  playButton->setEnabled(true);
}

void MainWindow::onPlayClicked() {
  if (gameRoot.isEmpty()) return;
  settings = settingsFromControls();
  saveSettings(settings);
  if (dataRoot.isEmpty()) dataRoot = gameRoot;
  const LaunchPlan plan = buildLaunchPlan(profile, settings, gameRoot, dataRoot);
  QString error;
  if (launchGame(plan, &error)) {
    commandLabel->setText(QStringLiteral("Launched: %1").arg(plan.displayCommand));
  } else {
    commandLabel->setText(QStringLiteral("Launch failed: %1").arg(error));
  }
}

void MainWindow::setDialogs(std::unique_ptr<LauncherDialogs> dialogs) { dialogs_ = std::move(dialogs); }

LauncherDialogs& MainWindow::dialogs() {
  if (!dialogs_) dialogs_ = std::make_unique<LauncherDialogs>();
  return *dialogs_;
}
