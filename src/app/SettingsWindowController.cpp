/*
 * Runs the Settings panel and a set of static settings calls it shares with the menus: speed, slow
 * motion, zoom, fitting each pattern, the juggler, the hand-over and the two practice sounds. Each
 * setter applies its value to JuggleView or PracticeSounds and stores it in QSettings. The panel's
 * controls only mirror that state: the sound boxes are refreshed through showSounds, and the
 * sliders and slow-motion menu through updateSliders, which runs on each
 * UpdateSettingsNotification. restorePractice reads the stored speed, slow motion and sounds back,
 * replacing values outside what the panel offers.
 */
#include "app/SettingsWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/PanelPlaces.h"
#include "app/PanelWindow.h"
#include "app/ZoomSlider.h"
#include "view/PracticeSounds.h"

namespace {

// The hand-over is stored as the text "Juggled" or "Glide"; any other stored value, or none, reads
// as Glide.
const QString kHandOverKey = QStringLiteral("HandOver");
const QString kJuggled = QStringLiteral("Juggled");
const QString kSpeedKey = QStringLiteral("beatsPerSecond");
const QString kSlowMotionKey = QStringLiteral("slowMotion");
const QString kClicksKey = QStringLiteral("clickAtEachCatch");
const QString kMetronomeKey = QStringLiteral("metronome");

// Up to three decimals, without trailing zeros: 3.125, 5.5, 10.
QString speedText(float beatsPerSecond) {
    // Four significant digits, so above 10 only two decimals can show.
    return QString::number(static_cast<double>(beatsPerSecond), 'g', 4) +
           QStringLiteral(" beats/s");
}

int slowMotionIndex(float factor) {
    const auto& offered = SettingsWindowController::kSlowMotions;
    // Gives the factor's position in kSlowMotions by exact match, or -1 for any factor not
    // offered; callers use -1 to turn down stored or passed factors.
    const auto* found = std::find(std::begin(offered), std::end(offered), factor);
    return found != std::end(offered) ? static_cast<int>(found - std::begin(offered)) : -1;
}
const QString kShowJugglerKey = QStringLiteral("showJuggler");

}  // namespace

SettingsWindowController::SettingsWindowController()
    : SharedPanelController(QStringLiteral("Settings"), QStringLiteral("Settings")) {
    // Views report their settings through this notification; the panel's controls follow whichever
    // view sent it.
    observe(UpdateSettingsNotification, [this](JuggleView* view) { updateSliders(view); });
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::loadWindow(PanelWindow& panel) {
    // Steps of 1/80 beat a second: the normal speed, 3.125, is one of them.
    speedSlider_ = new ValueSlider(kMinSpeed, kMaxSpeed, 1000, &panel);
    speedSlider_->setNumberOfTickMarks(6);
    // The slider's least value is kLeastSpeed; slideSpeed also raises anything below it.
    speedSlider_->setLeastValue(kLeastSpeed);
    speedSlider_->setToolTip(
        QStringLiteral("Beats a second, throws of either hand; 3.125 normally"));
    slowMotionMenu_ = new QComboBox(&panel);
    // Items follow kSlowMotions by index, since the chosen index is looked up in kSlowMotions.
    slowMotionMenu_->addItems({QStringLiteral("1\u00d7 (none)"), QStringLiteral("1/2\u00d7"),
                               QStringLiteral("1/4\u00d7"), QStringLiteral("1/8\u00d7")});
    slowMotionMenu_->setToolTip(QStringLiteral("Slows the speed down, which stays as it is"));
    zoomSlider_ = new ZoomSlider(&panel);
    zoomSlider_->setToolTip(QStringLiteral("Pixels per unit"));
    handOverMenu_ = new QComboBox(&panel);
    handOverMenu_->addItems({QStringLiteral("Glide"), kJuggled});
    // The menu starts on the stored hand-over.
    handOverMenu_->setCurrentIndex(handOver() == JuggleView::HandOver::Juggled ? 1 : 0);
    handOverMenu_->setToolTip(
        QStringLiteral("Glide: the balls are re-aimed into the new rhythm.\n"
                       "Juggled: the shortest run of real throws leads into it."));
    for (QWidget* control : std::initializer_list<QWidget*>{speedSlider_, slowMotionMenu_,
                                                            zoomSlider_, handOverMenu_}) {
        control->setFocusPolicy(Qt::NoFocus);  // space belongs to the panel: play/pause
    }

    speedValue_ = new QLabel(&panel);
    zoomValue_ = new QLabel(&panel);
    normalSpeedButton_ = new QPushButton(QStringLiteral("Normal Speed"), &panel);
    normalSpeedButton_->setToolTip(QStringLiteral("Back to 3.125 beats a second"));
    fitEachPatternBox_ = new QCheckBox(QStringLiteral("Fit each new pattern"), &panel);
    fitEachPatternBox_->setToolTip(
        QStringLiteral("Zoom in or out to fit every pattern chosen, once its hand-over ends"));
    // The box starts from JuggleView's current setting.
    fitEachPatternBox_->setChecked(JuggleView::fitsEachPattern());
    clicksBox_ = new QCheckBox(QStringLiteral("Click at each catch"), &panel);
    metronomeBox_ = new QCheckBox(QStringLiteral("Metronome"), &panel);
    metronomeBox_->setToolTip(QStringLiteral("A tick on each beat"));
    // The boxes are set before their clicked handlers are connected.
    showSounds();
    for (QWidget* control : std::initializer_list<QWidget*>{normalSpeedButton_, fitEachPatternBox_,
                                                            clicksBox_, metronomeBox_}) {
        control->setFocusPolicy(Qt::NoFocus);
    }
    // clicked, not toggled: showing the remembered state sends nothing.
    QObject::connect(clicksBox_, &QCheckBox::clicked, clicksBox_,
                     [](bool on) { setClicksAtCatches(on); });
    QObject::connect(metronomeBox_, &QCheckBox::clicked, metronomeBox_,
                     [](bool on) { setMetronome(on); });
    QObject::connect(normalSpeedButton_, &QPushButton::clicked, normalSpeedButton_,
                     [this] { normalSpeed(); });
    // toggled, not clicked, so setChecked from setFitEachPattern also lands here; its isChecked
    // guard ends that round.
    QObject::connect(fitEachPatternBox_, &QCheckBox::toggled, fitEachPatternBox_,
                     [this](bool fit) { setFitEachPattern(fit); });

    auto titled = [&panel](const QString& title, QLabel* value) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(title, &panel));
        row->addStretch(1);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        return row;
    };
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(titled(QStringLiteral("Speed"), speedValue_));
    layout->addWidget(speedSlider_);
    layout->addWidget(normalSpeedButton_, 0, Qt::AlignLeft);
    auto* slowRow = new QHBoxLayout;
    slowRow->addWidget(new QLabel(QStringLiteral("Slow motion"), &panel));
    slowRow->addStretch(1);
    slowRow->addWidget(slowMotionMenu_);
    layout->addLayout(slowRow);
    layout->addSpacing(12);
    layout->addLayout(titled(QStringLiteral("Zoom"), zoomValue_));
    layout->addWidget(zoomSlider_);
    layout->addWidget(fitEachPatternBox_);
    addJugglerBox(panel, *layout);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Hand-over"), &panel));
    layout->addWidget(handOverMenu_);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Sounds"), &panel));
    layout->addWidget(clicksBox_);
    layout->addWidget(metronomeBox_);
    layout->addStretch(1);
    // Normal speed and 1× zoom are shown until a view reports its own values through
    // updateSliders.
    showValues(JuggleView::kNormalBeatsPerSecond, 1.0f);

    // The panel is at least 161 by 233, larger if its layout asks for more.
    panel.resize(panel.sizeHint().expandedTo(QSize(161, 233)));
    speedSlider_->onAction = [this](float value) { slideSpeed(value); };
    zoomSlider_->onAction = [this](float value) { slideZoom(value); };
    QObject::connect(slowMotionMenu_, &QComboBox::activated,
                     [](int index) { chooseSlowMotion(kSlowMotions[std::clamp(index, 0, 3)]); });
    QObject::connect(handOverMenu_, &QComboBox::activated, [](int index) {
        setHandOver(index == 1 ? JuggleView::HandOver::Juggled : JuggleView::HandOver::Glide);
    });
    if (JuggleView* view = JuggleView::currentView()) {
        // Called only once the controls exist and are wired, so anything the view sends back finds
        // them ready.
        view->updateSettings();
    }
}

QPointF SettingsWindowController::firstTopLeftPoint() const {
    // Placed a step right of and below the list panel's place on the main screen, per
    // PanelPlaces::settings.
    return PanelPlaces::settings(mainScreenSize());
}

JuggleView::HandOver SettingsWindowController::handOver() {
    return QSettings().value(kHandOverKey).toString() == kJuggled ? JuggleView::HandOver::Juggled
                                                                  : JuggleView::HandOver::Glide;
}

void SettingsWindowController::setHandOver(JuggleView::HandOver handOver) {
    QSettings().setValue(kHandOverKey, handOver == JuggleView::HandOver::Juggled
                                           ? kJuggled
                                           : QStringLiteral("Glide"));
}

void SettingsWindowController::restorePractice() {
    const QSettings settings;
    float speed = settings.value(kSpeedKey, JuggleView::kNormalBeatsPerSecond).toFloat();
    // Negated tests also turn down NaN, which fails both comparisons.
    if (!(speed >= kLeastSpeed) || !(speed <= kMaxSpeed)) {
        speed = JuggleView::kNormalBeatsPerSecond;  // a value edited by hand, or damaged
    }
    float slowMotion = settings.value(kSlowMotionKey, 1.0f).toFloat();
    // A stored factor not offered, such as a hand-edited 0.3, falls back to 1, no slow motion.
    if (slowMotionIndex(slowMotion) < 0) {
        slowMotion = 1.0f;
    }
    // Start speed and factor for views.
    JuggleView::setStartSpeed(speed, slowMotion);
    PracticeSounds::setClicksAtCatches(settings.value(kClicksKey, false).toBool());
    PracticeSounds::setMetronome(settings.value(kMetronomeKey, false).toBool());
}

void SettingsWindowController::rememberSpeed(const JuggleView& view) {
    // The start speed is updated too, so views made later start at this speed and slow motion.
    JuggleView::setStartSpeed(view.beatsPerSecond(), view.slowMotion());
    QSettings settings;
    // As doubles: the settings file then holds plain numbers a person can read.
    settings.setValue(kSpeedKey, static_cast<double>(view.beatsPerSecond()));
    settings.setValue(kSlowMotionKey, static_cast<double>(view.slowMotion()));
}

float SettingsWindowController::currentSlowMotion() {
    const JuggleView* view = JuggleView::currentView();
    // With no view in front the answer is 1.0, so the menu checks whichever offered factor equals
    // 1.0.
    return view != nullptr ? view->slowMotion() : 1.0f;
}

void SettingsWindowController::chooseSlowMotion(float factor) {
    JuggleView* view = JuggleView::currentView();
    // No view in front, or a factor not offered: nothing changes and nothing is stored.
    if (view == nullptr || slowMotionIndex(factor) < 0) {
        return;
    }
    view->setSlowMotion(factor);
    rememberSpeed(*view);
    view->updateSettings();
}

void SettingsWindowController::setClicksAtCatches(bool on) {
    PracticeSounds::setClicksAtCatches(on);
    QSettings().setValue(kClicksKey, on);
    // The panel's boxes are refreshed only when the shared controller already exists, so a change
    // from the menu does not make the panel.
    if (exists()) {
        sharedWindowController().showSounds();
    }
}

void SettingsWindowController::setMetronome(bool on) {
    PracticeSounds::setMetronome(on);
    QSettings().setValue(kMetronomeKey, on);
    if (exists()) {
        sharedWindowController().showSounds();
    }
}

void SettingsWindowController::showSounds() {
    // Both boxes are made together in loadWindow, so one null check covers them; before that there
    // is nothing to show.
    if (clicksBox_ != nullptr) {
        clicksBox_->setChecked(PracticeSounds::clicksAtCatches());
        metronomeBox_->setChecked(PracticeSounds::metronome());
    }
}

void SettingsWindowController::slideSpeed(float value) {
    // Negated test, so NaN is also snapped up; the slider is moved to the snapped value so it
    // matches what the view was given.
    if (!(value >= kLeastSpeed)) {
        value = kLeastSpeed;
        if (speedSlider_ != nullptr) {
            speedSlider_->setFloatValue(value);  // what the view is given, also from code
        }
    }
    if (JuggleView* view = JuggleView::currentView()) {
        view->setBeatsPerSecond(value);
        rememberSpeed(*view);
    }
    // Speed and zoom labels are rewritten together; the zoom is read back from its slider.
    showValues(value, zoomSlider_->floatValue());
}

void SettingsWindowController::slideZoom(float value) {
    if (JuggleView* view = JuggleView::currentView()) {
        view->setUnitSide(value);
    }
    showValues(speedSlider_->floatValue(), value);
}

void SettingsWindowController::normalSpeed() {
    speedSlider();
    speedSlider_->setFloatValue(JuggleView::kNormalBeatsPerSecond);
    slideSpeed(JuggleView::kNormalBeatsPerSecond);
}

void SettingsWindowController::setFitEachPattern(bool fit) {
    JuggleView::setFitsEachPattern(fit);
    QSettings().setValue(QStringLiteral("fitEachPattern"), fit);
    // The guard ends the loop through toggled: setChecked emits toggled, which calls this again,
    // finds the box equal and stops.
    if (fitEachPatternBox_ != nullptr && fitEachPatternBox_->isChecked() != fit) {
        fitEachPatternBox_->setChecked(fit);
    }
}

void SettingsWindowController::addJugglerBox(PanelWindow& panel, QVBoxLayout& layout) {
    jugglerBox_ = new QCheckBox(QStringLiteral("Show juggler"), &panel);
    jugglerBox_->setToolTip(QStringLiteral("A juggler behind the balls, in windows and exports"));
    jugglerBox_->setChecked(JuggleView::jugglerInWindows());
    jugglerBox_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(jugglerBox_, &QCheckBox::toggled, jugglerBox_,
                     [this](bool shown) { setShowJuggler(shown); });
    layout.addWidget(jugglerBox_);
}

bool SettingsWindowController::showsJuggler() {
    return QSettings().value(kShowJugglerKey, false).toBool();
}

void SettingsWindowController::setShowJuggler(bool shown) {
    JuggleView::setJugglerInWindows(shown);
    QSettings().setValue(kShowJugglerKey, shown);
    // As with the fit box: the isChecked guard ends the call that toggled brings back.
    if (jugglerBox_ != nullptr && jugglerBox_->isChecked() != shown) {
        jugglerBox_->setChecked(shown);
    }
}

void SettingsWindowController::showValues(float speed, float zoom) {
    speedValue_->setText(speedText(speed));
    // The zoom can leave the slider's range (a fit in a large window): the value says where.
    zoomValue_->setText(QString::number(static_cast<double>(zoom), 'f', 2) +
                        QStringLiteral("\u00d7"));
}

void SettingsWindowController::updateSliders(JuggleView* view) {
    // Before the panel is loaded there are no sliders to set.
    if (view == nullptr || speedSlider_ == nullptr) {
        return;
    }
    speedSlider_->setFloatValue(view->beatsPerSecond());
    zoomSlider_->setFloatValue(view->unitSide());
    // A factor the menu does not offer shows item 0.
    slowMotionMenu_->setCurrentIndex(std::max(0, slowMotionIndex(view->slowMotion())));
    showValues(view->beatsPerSecond(), view->unitSide());
}
