// The "Settings" tab of the main window: one control per setting, saved on
// every change.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

#include "launcher/launcher_dialogs.h"
#include "launcher/main_window.h"

namespace {

// zeroText becomes Qt's special value text, which replaces the number while the spin box stands at
// its minimum. It stands for zero only because min is 0 in every call here; with a min of 1 it
// would show for 1. value() still returns the number, so "Game default" is read and saved as 0.
QSpinBox* makeSpin(QWidget* parent, int min, int max, const QString& zeroText = {},
                   const QString& suffix = {}) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(min, max);
  if (!zeroText.isEmpty()) spin->setSpecialValueText(zeroText);
  // Qt leaves the suffix out while the special text shows: the frame limit reads "60 fps" at 60
  // but "Unlimited" at 0. The highpass has no zero text and so reads "0 Hz".
  if (!suffix.isEmpty()) spin->setSuffix(suffix);
  return spin;
}

// Selects the item whose data is value; otherwise the first item, whose data
// is then returned as the corrected value.
QVariant selectByData(QComboBox* box, const QVariant& value) {
  // findData gives -1 for a value no item carries. With scales 1, 2 and 3 on offer, a stored 5
  // selects index 0 and returns 1, which the caller writes back into settings. The box must have
  // its items by then.
  int index = box->findData(value);
  if (index < 0) index = 0;
  box->setCurrentIndex(index);
  return box->itemData(index);
}

// Scrolling the page with the wheel must not change (and so save) whichever
// spin box or combo box passes under the pointer: such a control takes the
// wheel only while it has the focus; otherwise the wheel goes on to the page.
class WheelOnlyWithFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Sees each event before the control does. Anything but a wheel turn over an unfocused control
  // takes the normal path at the end.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      auto* control = qobject_cast<QWidget*>(watched);
      if (control && !control->hasFocus()) {
        event->ignore();  // passed on to the parents, up to the scroll area
        // Returning true keeps the event from the control's own wheel handler, so the value stays;
        // the ignored flag is what makes Qt offer the event to the parent next. Both are needed.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// The description goes into a second form row with an empty label, so it lines up under the
// control. It gets the same parent as the control, which for a row from makePathRow is the group
// box. An empty description adds no second row.
void MainWindow::addSettingRow(QFormLayout* form, const QString& label, QWidget* control,
                               const QString& description) {
  form->addRow(label, control);
  if (description.isEmpty()) return;
  auto* desc = new QLabel(description, control->parentWidget());
  desc->setObjectName(QStringLiteral("descLabel"));
  desc->setWordWrap(true);
  form->addRow(QString(), desc);
}

// Rows appear in the order listed. SettingRow only borrows its texts, which are string literals
// here, and they are turned into QString before the call ends.
void MainWindow::addSettingRows(QFormLayout* form, std::initializer_list<SettingRow> rows) {
  for (const SettingRow& row : rows)
    addSettingRow(form, QString::fromUtf8(row.label), row.control, QString::fromUtf8(row.description));
}

// addSettingRow takes a single control, so the edit and its button are wrapped in one widget. Both
// move from the group to the new row, which owns them from then on, while the group owns the row.
QWidget* MainWindow::makePathRow(QGroupBox* group, QLineEdit* edit, QPushButton* button) {
  auto* row = new QWidget(group);
  auto* layout = new QHBoxLayout(row);
  // Without this the layout's default margins would set the path row in from the other controls.
  layout->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  button->setParent(row);
  // Stretch 1 against 0 gives the spare width to the edit; the button keeps its own width.
  layout->addWidget(edit, 1);
  layout->addWidget(button, 0);
  return row;
}

// The graphics settings: resolution, upscaling, filtering, pipelines, the
// frame rate and the window.
QGroupBox* MainWindow::buildGraphicsGroup(QWidget* page) {
  auto* graphics = new QGroupBox(QStringLiteral("Graphics"), page);
  resolutionScaleBox = new QComboBox(graphics);
  // The number beside each label is what settings stores and selectByData looks up. A label can be
  // reworded freely; a changed number would no longer match settings already saved.
  resolutionScaleBox->addItem(QStringLiteral("720p (1x)"), 1);
  resolutionScaleBox->addItem(QStringLiteral("1440p (2x)"), 2);
  resolutionScaleBox->addItem(QStringLiteral("2160p (3x)"), 3);
  upscalingBox = new QComboBox(graphics);
  // These items carry no data: the visible text is itself the stored value, matched with its case
  // in applySettingsToControls. Rewording "Bilinear" would turn a stored "Bilinear" into an
  // unknown value, which falls back to the first item, "FSR".
  upscalingBox->addItem(QStringLiteral("FSR"));
  upscalingBox->addItem(QStringLiteral("Bilinear"));
  postEffectBox = new QComboBox(graphics);
  // The first item doubles as the fallback in selectByData, so an unknown stored effect becomes
  // "none". Putting another item first would change that.
  postEffectBox->addItem(QStringLiteral("None"), QStringLiteral("none"));
  postEffectBox->addItem(QStringLiteral("FXAA"), QStringLiteral("fxaa"));
  postEffectBox->addItem(QStringLiteral("FXAA Extreme"), QStringLiteral("fxaa_extreme"));
  anisotropicSpin = makeSpin(graphics, 0, 16, QStringLiteral("Game default"));
  msaaCheck = new QCheckBox(graphics);
  asyncShaderCheck = new QCheckBox(graphics);
  pipelineThreadsSpin = makeSpin(graphics, 0, 32, QStringLiteral("Default"));
  vsyncCheck = new QCheckBox(graphics);
  frameLimitSpin = makeSpin(graphics, 0, 1000, QStringLiteral("Unlimited"), QStringLiteral(" fps"));
  windowedCheck = new QCheckBox(graphics);
  addSettingRows(
      new QFormLayout(graphics),
      {
          {"Resolution scale", resolutionScaleBox,
           "Internal render resolution: 1x = 720p, 2x = 1440p, 3x = 2160p. Higher is sharper and costs GPU."},
          {"Upscaling", upscalingBox,
           "How the image is upscaled to your display. AMD FSR sharpens while upscaling; Bilinear is softer "
           "and "
           "cheaper."},
          {"FXAA", postEffectBox,
           "Post-process anti-aliasing that smooths jagged edges. FXAA Extreme is stronger and a touch "
           "softer."},
          {"Anisotropic filtering", anisotropicSpin,
           "Texture filtering for surfaces at an angle (floors, roads). 16 is sharpest; 0 uses the game's "
           "own "
           "setting."},
          {"Native 2x MSAA", msaaCheck,
           "Renders with 2x multisample anti-aliasing. Cleaner edges than FXAA at a higher GPU cost."},
          {"Async shader compilation", asyncShaderCheck,
           "Compile shaders in the background. On: fewer long hitches, brief pop-in possible while shaders "
           "finish. Off: everything compiles up front."},
          {"Pipeline creation threads", pipelineThreadsSpin,
           "CPU threads used to build graphics pipelines. 0 = runtime default. More can reduce load-time "
           "hitching on many-core CPUs."},
          {"VSync", vsyncCheck,
           "Match frame output to your display's refresh. On: no tearing, slightly more input lag. Off: "
           "fastest, may tear."},
          {"Frame limit", frameLimitSpin,
           "Cap the frame rate. 0 = unlimited. Matching your monitor's refresh (e.g. 75) is a good middle "
           "ground."},
          {"Windowed", windowedCheck, "Run fullscreen or in a window."},
      });
  return graphics;
}

// The audio settings: gain, filtering, the speakers and buffering.
QGroupBox* MainWindow::buildAudioGroup(QWidget* page) {
  auto* audio = new QGroupBox(QStringLiteral("Audio"), page);
  audioGainSpin = new QDoubleSpinBox(audio);
  audioGainSpin->setRange(0.0, 2.0);
  audioGainSpin->setSingleStep(0.05);
  // The spin box rounds to these two decimals: a stored gain of 0.333 shows as 0.33 and is read
  // back as 0.33. One arrow click moves 1.00 to 1.05.
  audioGainSpin->setDecimals(2);
  highpassSpin = makeSpin(audio, 0, 500, {}, QStringLiteral(" Hz"));
  forceStereoCheck = new QCheckBox(audio);
  frontOnlyCheck = new QCheckBox(audio);
  queueFramesSpin = makeSpin(audio, 0, 1024, QStringLiteral("Default"));
  xmaWorkerCheck = new QCheckBox(audio);
  addSettingRows(
      new QFormLayout(audio),
      {
          {"Audio gain", audioGainSpin, "Master volume. 1.00 is the game's original level."},
          {"Audio highpass", highpassSpin,
           "Removes bass/rumble below this frequency. 0 = full range, filter off."},
          {"Force stereo", forceStereoCheck,
           "Downmix surround to stereo. Useful on stereo speakers/headphones with odd channel mapping."},
          {"Front speakers only", frontOnlyCheck,
           "Play audio only from the front speakers. A workaround for broken surround setups."},
          {"Audio queue frames", queueFramesSpin,
           "Audio buffering depth. 0 = runtime default. Raise it if you hear crackling or dropouts."},
          {"XMA worker thread", xmaWorkerCheck,
           "Decode the game's XMA audio on a worker thread. Leave on unless audio misbehaves."},
      });
  return audio;
}

// Where saves and logs go, the log level and the settings file's name
// ("&&" shows one ampersand instead of making a shortcut).
QGroupBox* MainWindow::buildStorageGroup(QWidget* page) {
  auto* storage = new QGroupBox(QStringLiteral("Storage && Logs"), page);
  auto* s = new QFormLayout(storage);
  userDataRootEdit = new QLineEdit(storage);
  userDataRootEdit->setPlaceholderText(QStringLiteral("(game default)"));
  userDataRootBrowse = new QPushButton(QStringLiteral("Browse..."), storage);
  addSettingRow(
      s, QStringLiteral("Save data folder"), makePathRow(storage, userDataRootEdit, userDataRootBrowse),
      QStringLiteral("Where saves and profile data live. Empty = the game's default (~/.local/share). "
                     "Changing this starts with a fresh profile - your old saves stay in the previous "
                     "folder, untouched."));
  // Usable only while the save data edit holds some text; updateOpenDataFolderEnabled keeps the
  // two in step.
  openDataFolderButton = new QPushButton(QStringLiteral("Open data folder"), storage);
  s->addRow(QString(), openDataFolderButton);
  logDirEdit = new QLineEdit(storage);
  logDirEdit->setPlaceholderText(QStringLiteral("(logs folder next to the game data)"));
  logDirBrowse = new QPushButton(QStringLiteral("Browse..."), storage);
  addSettingRow(
      s, QStringLiteral("Log folder"), makePathRow(storage, logDirEdit, logDirBrowse),
      QStringLiteral("Where the game's log file goes. Empty = a logs folder next to the game data."));
  logLevelBox = new QComboBox(storage);
  // An unknown log level falls back to the item whose data is "info", looked up by that data and
  // not by position, so these items can be reordered without changing the fallback.
  logLevelBox->addItem(QStringLiteral("Info"), QStringLiteral("info"));
  logLevelBox->addItem(QStringLiteral("Off"), QStringLiteral("off"));
  logLevelBox->addItem(QStringLiteral("Debug"), QStringLiteral("debug"));
  addSettingRow(
      s, QStringLiteral("Log level"), logLevelBox,
      QStringLiteral("How much the game writes to its log. Debug is very verbose and can slow the game; use "
                     "it when diagnosing."));
  auto* fileLabel = new QLabel(QStringLiteral("Settings file: %1").arg(sharedSettings().fileName()), storage);
  fileLabel->setWordWrap(true);
  // Lets the user select the path and copy it.
  fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileLabel->setStyleSheet(QStringLiteral("color: #7f7f7f;"));
  s->addRow(QString(), fileLabel);
  return storage;
}

// The settings for experimenting: memory, incomplete frames, the locale.
QGroupBox* MainWindow::buildAdvancedGroup(QWidget* page) {
  auto* advanced = new QGroupBox(QStringLiteral("Advanced"), page);
  sparseMemoryCheck = new QCheckBox(advanced);
  skipIncompleteCheck = new QCheckBox(advanced);
  // The range also limits what loading can show: setValue(100000) leaves the language control at
  // 99999.
  userLanguageSpin = makeSpin(advanced, 0, 99999, QStringLiteral("Default"));
  userCountrySpin = makeSpin(advanced, 0, 999, QStringLiteral("Default"));
  addSettingRows(
      new QFormLayout(advanced),
      {
          {"Sparse shared memory", sparseMemoryCheck,
           "Vulkan sparse shared memory. Leave OFF: it can black-screen on AMD/RADV. Only for "
           "experimenting."},
          {"Skip incomplete frames", skipIncompleteCheck,
           "Present frames before their shaders finish compiling. Can stall this engine family at the title "
           "screen - leave OFF unless testing."},
          {"User language", userLanguageSpin,
           "Locale ID the game sees for its profile language. 0 = runtime default."},
          {"User country", userCountrySpin, "Country ID the game sees. 0 = runtime default."},
      });
  return advanced;
}

// The four builders fill the member pointers, so they must run before the list below and before
// connectSettingsControls, applySettingsToControls or settingsFromControls, which use those
// pointers unchecked. Saving is deliberately not connected here: adding the first item to an empty
// combo box already emits a change signal, and onSettingsChanged would then read controls that do
// not exist yet.
QWidget* MainWindow::buildSettingsTab() {
  auto* scroll = new QScrollArea(this);
  // The page follows the width of the scroll area, so the long descriptions wrap instead of
  // running out sideways.
  scroll->setWidgetResizable(true);
  auto* page = new QWidget(scroll);
  page->setObjectName(QStringLiteral("settingsPage"));
  auto* pageLayout = new QVBoxLayout(page);

  QGroupBox* graphics = buildGraphicsGroup(page);
  QGroupBox* audio = buildAudioGroup(page);
  QGroupBox* storage = buildStorageGroup(page);
  QGroupBox* advanced = buildAdvancedGroup(page);

  resetButton = new QPushButton(QStringLiteral("Reset to defaults"), page);
  pageLayout->addWidget(graphics);
  pageLayout->addWidget(audio);
  pageLayout->addWidget(storage);
  pageLayout->addWidget(advanced);
  pageLayout->addWidget(resetButton);
  // Takes up the spare height in a tall window, so the groups stay together at the top.
  pageLayout->addStretch();
  scroll->setWidget(page);

  // Focus by click or tab only (not by the wheel), and the wheel only with focus.
  auto* wheelGuard = new WheelOnlyWithFocus(this);
  // Lists every spin box and combo box the builders create. A new one has to be added here, or the
  // wheel would change and save it while the page scrolls under the pointer. Check boxes and line
  // edits do not change with the wheel.
  for (QWidget* control :
       std::initializer_list<QWidget*>{resolutionScaleBox, upscalingBox, postEffectBox, anisotropicSpin,
                                       pipelineThreadsSpin, frameLimitSpin, audioGainSpin, highpassSpin,
                                       queueFramesSpin, logLevelBox, userLanguageSpin, userCountrySpin}) {
    control->setFocusPolicy(Qt::StrongFocus);
    // The guard keeps no state between events, so one object, owned by the window, serves all
    // these controls.
    control->installEventFilter(wheelGuard);
  }

  connect(resetButton, &QPushButton::clicked, this, &MainWindow::onResetDefaultsClicked);
  connect(userDataRootBrowse, &QPushButton::clicked, this, &MainWindow::onBrowseUserDataRoot);
  connect(logDirBrowse, &QPushButton::clicked, this, &MainWindow::onBrowseLogDir);
  connect(openDataFolderButton, &QPushButton::clicked, this, &MainWindow::onOpenDataFolder);
  return scroll;
}

// Routes every setting control to the one slot that saves. Call it once, after buildSettingsTab: a
// second call would connect everything again and save twice per change. A new setting needs its
// control connected here, listed and filled in applySettingsToControls, and read in
// settingsFromControls.
void MainWindow::connectSettingsControls() {
  connect(resolutionScaleBox, &QComboBox::currentTextChanged, this, &MainWindow::onSettingsChanged);
  connect(upscalingBox, &QComboBox::currentTextChanged, this, &MainWindow::onSettingsChanged);
  connect(postEffectBox, &QComboBox::currentIndexChanged, this, &MainWindow::onSettingsChanged);
  connect(logLevelBox, &QComboBox::currentIndexChanged, this, &MainWindow::onSettingsChanged);
  // With Qt's default keyboard tracking, valueChanged comes while the user types: entering 144
  // into an emptied frame limit can report 1, 14 and 144, each of them saved.
  for (QSpinBox* spin : {anisotropicSpin, pipelineThreadsSpin, frameLimitSpin, highpassSpin, queueFramesSpin,
                         userLanguageSpin, userCountrySpin}) {
    connect(spin, &QSpinBox::valueChanged, this, &MainWindow::onSettingsChanged);
  }
  connect(audioGainSpin, &QDoubleSpinBox::valueChanged, this, &MainWindow::onSettingsChanged);
  for (QCheckBox* check : {msaaCheck, asyncShaderCheck, vsyncCheck, windowedCheck, forceStereoCheck,
                           frontOnlyCheck, xmaWorkerCheck, sparseMemoryCheck, skipIncompleteCheck}) {
    connect(check, &QCheckBox::toggled, this, &MainWindow::onSettingsChanged);
  }
  // textChanged, unlike textEdited, also fires for setText, and that is how a folder picked in
  // browseFolderInto gets saved. Typing saves at each keystroke.
  connect(userDataRootEdit, &QLineEdit::textChanged, this, &MainWindow::onSettingsChanged);
  connect(logDirEdit, &QLineEdit::textChanged, this, &MainWindow::onSettingsChanged);
}

// Copies settings into the controls without saving. The few stored choices that match no item are
// replaced on the way, so afterwards each combo box has a valid selection.
void MainWindow::applySettingsToControls() {
  const std::vector<QWidget*> controls{
      resolutionScaleBox,  upscalingBox,        postEffectBox,    anisotropicSpin, msaaCheck,
      asyncShaderCheck,    pipelineThreadsSpin, vsyncCheck,       frameLimitSpin,  windowedCheck,
      audioGainSpin,       highpassSpin,        forceStereoCheck, frontOnlyCheck,  queueFramesSpin,
      xmaWorkerCheck,      userDataRootEdit,    logDirEdit,       logLevelBox,     sparseMemoryCheck,
      skipIncompleteCheck, userLanguageSpin,    userCountrySpin};
  // Holds the signals of all the controls back until the function returns. Otherwise the first
  // changed control would call onSettingsChanged, which reads all controls, overwrites settings
  // with the old values of those not yet filled, and saves the mixture.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QWidget* control : controls) blockers.push_back(std::make_unique<QSignalBlocker>(control));

  // Values no control offers are corrected in memory; the next save stores them.
  settings.resolution_scale = selectByData(resolutionScaleBox, settings.resolution_scale).toInt();
  // Matched by text, as these items have no data. The comparison is exact: a stored "fsr" is not
  // found and becomes "FSR". After this correction the second findText cannot return -1.
  if (upscalingBox->findText(settings.upscaling, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    settings.upscaling = upscalingBox->itemText(0);
  upscalingBox->setCurrentIndex(
      upscalingBox->findText(settings.upscaling, Qt::MatchExactly | Qt::MatchCaseSensitive));
  settings.swap_post_effect = selectByData(postEffectBox, settings.swap_post_effect).toString();

  // Spin boxes clamp what they are given: an anisotropic value of 64 shows as 16. The number in
  // settings itself stays until onSettingsChanged next reads the controls.
  anisotropicSpin->setValue(settings.anisotropic_override);
  msaaCheck->setChecked(settings.native_2x_msaa);
  asyncShaderCheck->setChecked(settings.async_shader_compilation);
  pipelineThreadsSpin->setValue(settings.vulkan_pipeline_creation_threads);
  vsyncCheck->setChecked(settings.vsync);
  frameLimitSpin->setValue(settings.frame_limit);
  windowedCheck->setChecked(settings.windowed);
  audioGainSpin->setValue(settings.audio_gain);
  highpassSpin->setValue(settings.audio_highpass_hz);
  forceStereoCheck->setChecked(settings.audio_force_stereo);
  frontOnlyCheck->setChecked(settings.audio_front_only);
  queueFramesSpin->setValue(settings.audio_maxqframes);
  xmaWorkerCheck->setChecked(settings.xma_worker);
  userDataRootEdit->setText(settings.user_data_root);
  logDirEdit->setText(settings.log_dir);
  sparseMemoryCheck->setChecked(settings.vulkan_sparse_shared_memory);
  skipIncompleteCheck->setChecked(settings.vulkan_async_skip_incomplete_frames);
  userLanguageSpin->setValue(settings.user_language);
  userCountrySpin->setValue(settings.user_country);

  int logIndex = logLevelBox->findData(settings.log_level);
  if (logIndex < 0) {
    logIndex = logLevelBox->findData(QStringLiteral("info"));
    // Corrected in settings too, so that it agrees with what the box shows.
    settings.log_level = QStringLiteral("info");
  }
  logLevelBox->setCurrentIndex(logIndex);
  // Called directly because the blocked textChanged of the folder edit cannot trigger it.
  updateOpenDataFolderEnabled();
}

// The reverse of applySettingsToControls, without its corrections. It starts from a default
// LauncherSettings and not from the current one, so a field that no line here sets would return to
// its default at the next change.
LauncherSettings MainWindow::settingsFromControls() const {
  LauncherSettings s;
  // The item data, not the label: "1440p (2x)" gives 2.
  s.resolution_scale = resolutionScaleBox->currentData().toInt();
  s.upscaling = upscalingBox->currentText();
  s.swap_post_effect = postEffectBox->currentData().toString();
  s.anisotropic_override = anisotropicSpin->value();
  s.native_2x_msaa = msaaCheck->isChecked();
  s.async_shader_compilation = asyncShaderCheck->isChecked();
  s.vulkan_pipeline_creation_threads = pipelineThreadsSpin->value();
  s.vsync = vsyncCheck->isChecked();
  s.frame_limit = frameLimitSpin->value();
  s.windowed = windowedCheck->isChecked();
  s.audio_gain = audioGainSpin->value();
  s.audio_highpass_hz = highpassSpin->value();
  s.audio_force_stereo = forceStereoCheck->isChecked();
  s.audio_front_only = frontOnlyCheck->isChecked();
  s.audio_maxqframes = queueFramesSpin->value();
  s.xma_worker = xmaWorkerCheck->isChecked();
  // Trimmed only in the result; the edit keeps what was typed. A path of nothing but spaces is
  // stored as empty, which stands for the game's default.
  s.user_data_root = userDataRootEdit->text().trimmed();
  s.log_dir = logDirEdit->text().trimmed();
  s.log_level = logLevelBox->currentData().toString();
  s.vulkan_sparse_shared_memory = sparseMemoryCheck->isChecked();
  s.vulkan_async_skip_incomplete_frames = skipIncompleteCheck->isChecked();
  s.user_language = userLanguageSpin->value();
  s.user_country = userCountrySpin->value();
  return s;
}

// The slot behind every connected control. It does not ask which one changed but rebuilds the
// whole of settings, so the copy in memory, the saved one and the controls agree after each
// change.
void MainWindow::onSettingsChanged() {
  settings = settingsFromControls();
  saveSettings(settings);
  updateOpenDataFolderEnabled();
}

void MainWindow::onResetDefaultsClicked() {
  settings = LauncherSettings();
  saveSettings(settings);
  // Comes after the save because it blocks the controls' signals: refilling them triggers no save
  // of its own.
  applySettingsToControls();
}

// Shared by both Browse buttons. The dialog starts in the folder now in the edit, or in the home
// folder if the edit is blank; the expanded path serves only as that start and is not written
// back.
void MainWindow::browseFolderInto(QLineEdit* edit, const QString& caption) {
  const QString current = expandHomeFolder(edit->text().trimmed());
  const QString chosen =
      dialogs().existingDirectory(this, caption, current.isEmpty() ? QDir::homePath() : current);
  // An empty answer means no folder was chosen and leaves the edit alone. Otherwise setText does
  // the saving through textChanged; choosing the folder already shown changes no text and saves
  // nothing.
  if (!chosen.isEmpty()) edit->setText(chosen);
}

void MainWindow::onBrowseUserDataRoot() {
  browseFolderInto(userDataRootEdit, QStringLiteral("Save data folder"));
}

void MainWindow::onBrowseLogDir() { browseFolderInto(logDirEdit, QStringLiteral("Log folder")); }

// Works from the text in the edit, as the button's enabled state does. The empty check still
// matters if the slot is reached without the button, since there is no folder to open then.
void MainWindow::onOpenDataFolder() {
  const QString folder = expandHomeFolder(userDataRootEdit->text().trimmed());
  if (folder.isEmpty()) return;
  // The user may have typed a folder that does not exist yet; mkpath creates it with any missing
  // parents before it is opened, and leaves an existing one as it is.
  QDir().mkpath(folder);
  dialogs().openLocalFolder(folder);
}

// Trims as settingsFromControls does, so a path of only spaces disables the button just as an
// empty one does. Called after each change and at the end of applySettingsToControls.
void MainWindow::updateOpenDataFolderEnabled() {
  openDataFolderButton->setEnabled(!userDataRootEdit->text().trimmed().isEmpty());
}
