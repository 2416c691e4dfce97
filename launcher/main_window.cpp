#include "launcher/main_window.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "launcher/game_detection.h"
#include "launcher/launch_plan.h"
#include "launcher/launcher_dialogs.h"
#include "launcher/program_file_set.h"

namespace {

// A label whose text wraps at word boundaries and, where one word is longer
// than the line (a long folder name), inside that word. A word-wrapped QLabel
// keeps such a word whole and takes the width it needs from the window.
class WrapAnywhereLabel : public QLabel {
 public:
  using QLabel::QLabel;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    const QMargins m = contentsMargins();
    return textHeight(width - m.left() - m.right()) + m.top() + m.bottom();
  }
  QSize minimumSizeHint() const override {
    ensurePolished();
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() * kMinimumChars + m.left() + m.right(),
            fontMetrics().height() + m.top() + m.bottom()};
  }
  QSize sizeHint() const override {
    ensurePolished();
    const QMargins m = contentsMargins();
    const int natural = int(std::ceil(layOut(kUnboundedWidth).naturalWidth));
    const int width = std::min(natural, fontMetrics().averageCharWidth() * kPreferredChars);
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    layOut(area.width()).layout->draw(&painter, area.topLeft());
  }

 private:
  static constexpr int kMinimumChars = 8;
  static constexpr int kPreferredChars = 80;
  static constexpr int kUnboundedWidth = 1 << 20;
  struct Laid {
    std::unique_ptr<QTextLayout> layout;
    qreal height = 0;
    qreal naturalWidth = 0;
  };

  Laid layOut(int width) const {
    Laid laid;
    // Line ends in the text are line separators to the layout, as QLabel treats them.
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    laid.layout = std::make_unique<QTextLayout>(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
      line.setLineWidth(std::max(1, width));
      line.setPosition(QPointF(0, laid.height));
      laid.height += line.height();
      laid.naturalWidth = std::max(laid.naturalWidth, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    return laid;
  }
  int textHeight(int width) const { return int(std::ceil(layOut(width).height)); }
};

}  // namespace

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

  // Everything under the banner lies in a scroll area. The status line (which
  // names two folders once the program lies apart from the data), the detail
  // line and the launch command wrap at the window's width, and what is then
  // still too tall for the window (a long command or list of folders) scrolls,
  // instead of widening the window or pushing the lines over the banner.
  auto* scroll = new QScrollArea(tab);
  scroll->setObjectName(QStringLiteral("gameTabScroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The tab's own background shows through, as around the banner.
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("gameTabContent"));
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);

  statusLabel = new WrapAnywhereLabel(content);
  statusLabel->setObjectName(QStringLiteral("statusLabel"));
  statusLabel->setWordWrap(true);
  detailLabel = new WrapAnywhereLabel(content);
  detailLabel->setWordWrap(true);
  playButton = new QPushButton(QStringLiteral("PLAY"), content);
  playButton->setObjectName(QStringLiteral("playButton"));
  importButton = new QPushButton(QStringLiteral("Import XBLA package or archive..."), content);
  commandLabel = new QLabel(content);
  commandLabel->setObjectName(QStringLiteral("commandLabel"));
  commandLabel->setWordWrap(true);
  commandLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A word of the command longer than the line (a long folder in a path) must
  // not widen the page either; it runs past the edge, and the selectable text
  // (as "last-command.txt") still holds it whole.
  commandLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  layout->addWidget(bannerLabel);
  contentLayout->addWidget(statusLabel);
  contentLayout->addWidget(detailLabel);
  contentLayout->addWidget(playButton);
  contentLayout->addWidget(importButton);
  contentLayout->addWidget(commandLabel);
  contentLayout->addStretch();
  scroll->setWidget(content);
  content->setAutoFillBackground(false);  // setWidget turns it on
  layout->addWidget(scroll, 1);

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
  if (gameRoot.isEmpty() || hasUnfinishedImport(gameRoot)) {
    // Part of a game from an import that was cut short is no game: say so,
    // and offer the import again.
    const QString unfinished = hasUnfinishedImport(gameRoot) ? gameRoot : findUnfinishedImport(profile);
    if (unfinished.isEmpty()) {
      statusLabel->setText(QStringLiteral("%1: not found").arg(profile.displayTitle));
      detailLabel->clear();
    } else {
      statusLabel->setText(QStringLiteral("%1: import not finished").arg(profile.displayTitle));
      detailLabel->setText(
          QStringLiteral("The import into %1 did not finish. Import the package again.").arg(unfinished));
    }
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
  if (gameRoot.isEmpty() || hasUnfinishedImport(gameRoot)) return;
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
