#include "launcher/main_window.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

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

// The banner: any size the layout gives it; the window fits the picture into
// it again after every change of its size. The picture keeps its colours
// while the window's contents are disabled (during an import): it is no
// control, and a grey banner would only look broken.
class BannerLabel : public QLabel {
 public:
  BannerLabel(QWidget* parent, std::function<void()> resized) : QLabel(parent), resized(std::move(resized)) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    resized();
  }
  void paintEvent(QPaintEvent* event) override {
    if (isEnabled() || pixmap().isNull()) {
      QLabel::paintEvent(event);
      return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemPixmap(&painter, contentsRect(), int(alignment()), pixmap());
  }

 private:
  std::function<void()> resized;
};

// The lines and buttons under the banner. It asks for the height its content
// needs at its width, so the banner gives way to them; its least size is the
// one at which the status and both buttons show (minimumShown), and what is
// taller than the room left scrolls.
class GameTabScrollArea : public QScrollArea {
 public:
  GameTabScrollArea(QWidget* parent, std::function<QSize()> minimumShown)
      : QScrollArea(parent), minimumShown(std::move(minimumShown)) {}

  QSize sizeHint() const override {
    const QWidget* content = widget();
    const int frame = 2 * frameWidth();
    if (!content) return QScrollArea::sizeHint();
    // The width the tab's layout gives it, known before it is resized to it.
    int available = width();
    if (const QWidget* tab = parentWidget(); tab && tab->layout()) {
      const QMargins m = tab->layout()->contentsMargins();
      available = tab->contentsRect().width() - m.left() - m.right();
    }
    const int width = std::max(1, available - frame);
    const int height =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    return {minimumSizeHint().width(), std::max(height + frame, minimumSizeHint().height())};
  }
  QSize minimumSizeHint() const override {
    const int frame = 2 * frameWidth();
    // Room for the scroll bar, so that its appearance cuts nothing off.
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize shown = minimumShown();
    return {shown.width() + bar + frame, shown.height() + frame};
  }

  // The content's height follows its text: asked again when it changes.
  void watchContent() { widget()->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }

 private:
  std::function<QSize()> minimumShown;
};

// The game tab. Its layout keeps what the scroll area asked for until told
// otherwise, but the lines wrap anew at every width: after a change of width
// the tab is laid out again at once, with the scroll area's new wish.
class GameTabPage : public QWidget {
 public:
  using QWidget::QWidget;
  void setLines(QScrollArea* area) { lines = area; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!lines || !layout() || event->size().width() == event->oldSize().width()) return;
    lines->updateGeometry();
    layout()->activate();
  }

 private:
  QScrollArea* lines = nullptr;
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
  auto* tab = new GameTabPage(this);
  tab->setObjectName(QStringLiteral("gameTab"));
  auto* layout = new QVBoxLayout(tab);

  bannerLabel = new BannerLabel(tab, [this] { refreshBanner(); });
  bannerLabel->setObjectName(QStringLiteral("bannerLabel"));
  bannerLabel->setAlignment(Qt::AlignCenter);
  // The shown picture must not hold the window at its size: the layout gives
  // the label what the lines below leave (up to the picture's height at the
  // label's width, which refreshBanner sets), and refreshBanner fits the
  // picture into it.
  bannerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  bannerLabel->setMinimumHeight(kBannerMinimumHeight);
  bannerPixmap.load(QStringLiteral(":/assets/banner.png"));

  // Everything under the banner lies in a scroll area. The status line (which
  // names two folders once the program lies apart from the data), the detail
  // line and the launch command wrap at the window's width; the banner gives
  // way to them, and what is then still too tall for the window (a long
  // command or list of folders) scrolls, instead of widening the window or
  // pushing the lines over the banner.
  auto* scroll = new GameTabScrollArea(tab, [this] { return leastGameTabContentSize(); });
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

  layout->addWidget(bannerLabel, 1);
  contentLayout->addWidget(statusLabel);
  contentLayout->addWidget(detailLabel);
  contentLayout->addWidget(playButton);
  contentLayout->addWidget(importButton);
  contentLayout->addWidget(commandLabel);
  contentLayout->addStretch();
  scroll->setWidget(content);
  content->setAutoFillBackground(false);  // setWidget turns it on
  scroll->watchContent();
  tab->setLines(scroll);
  layout->addWidget(scroll);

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
  // The label is never taller than the picture at its width; the layout gives
  // it less when the lines below need the room. (Rounded as Qt's scaling
  // rounds, so that the label and the picture agree to the pixel.)
  const bool narrower = width < bannerPixmap.width();
  const int fullHeight =
      narrower ? std::max(1, qRound(qreal(bannerPixmap.height()) * width / bannerPixmap.width()))
               : bannerPixmap.height();
  bannerLabel->setMaximumHeight(std::max(fullHeight, kBannerMinimumHeight));
  // Fitted into the label's width and height; only ever scaled down, never
  // enlarged. The size first, so that an unchanged one costs no scaling.
  const int height = std::max(1, bannerLabel->height());
  const int widthAtHeight = qRound(qreal(bannerPixmap.width()) * height / bannerPixmap.height());
  const bool byHeight = height < fullHeight && widthAtHeight <= width;
  const QSize size = byHeight   ? QSize(widthAtHeight, height)
                     : narrower ? QSize(width, fullHeight)
                                : bannerPixmap.size();
  if (size == lastBannerSize && !bannerLabel->pixmap().isNull()) return;
  const QPixmap shown = byHeight   ? bannerPixmap.scaledToHeight(height, Qt::SmoothTransformation)
                        : narrower ? bannerPixmap.scaledToWidth(width, Qt::SmoothTransformation)
                                   : bannerPixmap;
  bannerLabel->setPixmap(shown);
  lastBannerSize = size;
}

QSize MainWindow::leastGameTabContentSize() const {
  if (!statusLabel || !statusLabel->parentWidget()->layout()) return {};
  // The buttons whole and a line of the status, and the status and detail
  // lines as they wrap at that width, each up to a few lines: a longer one,
  // and the rest of the command, scroll.
  const auto* layout = statusLabel->parentWidget()->layout();
  const int spacing = std::max(0, layout->spacing());
  const QMargins margins = layout->contentsMargins();
  const QSize play = playButton->minimumSizeHint().expandedTo(playButton->sizeHint());
  const QSize import = importButton->minimumSizeHint().expandedTo(importButton->sizeHint());
  const int width = std::max({play.width(), import.width(),
                              statusLabel->fontMetrics().averageCharWidth() * kStatusCharsAtLeastShown});
  auto linesAtMost = [width](const QLabel* label, int lines) {
    const QMargins m = label->contentsMargins();
    const int wrapped = label->heightForWidth(width);  // none for an empty QLabel
    const int needed = wrapped >= 0 ? wrapped : label->sizeHint().height();
    return std::min(needed, label->fontMetrics().height() * lines + m.top() + m.bottom());
  };
  // The command's first line too, so that an empty one does not bring up the scroll bar.
  const int height = linesAtMost(statusLabel, kStatusLinesAtLeastShown) +
                     linesAtMost(detailLabel, kDetailLinesAtLeastShown) + play.height() + import.height() +
                     linesAtMost(commandLabel, 1) + 4 * spacing;
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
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
