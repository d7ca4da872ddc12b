#include "app/SettingsWindowController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/PanelPlaces.h"
#include "app/PanelWindow.h"
#include "app/ZoomSlider.h"

namespace {

const QString kHandOverKey = QStringLiteral("HandOver");
const QString kJuggled = QStringLiteral("Juggled");
const QString kShowJugglerKey = QStringLiteral("showJuggler");

}  // namespace

SettingsWindowController::SettingsWindowController()
    : SharedPanelController(QStringLiteral("Settings"), QStringLiteral("Settings")) {
    observe(UpdateSettingsNotification, [this](JuggleView* view) { updateSliders(view); });
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::loadWindow(PanelWindow& panel) {
    speedSlider_ = new ValueSlider(kMinSpeed, kMaxSpeed, 800, &panel);
    speedSlider_->setNumberOfTickMarks(9);
    speedSlider_->setLeastValue(kLeastSpeed);
    speedSlider_->setToolTip(QStringLiteral("Time units per frame; 2 at start"));
    zoomSlider_ = new ZoomSlider(&panel);
    zoomSlider_->setToolTip(QStringLiteral("Pixels per unit"));
    handOverMenu_ = new QComboBox(&panel);
    handOverMenu_->addItems({QStringLiteral("Glide"), kJuggled});
    handOverMenu_->setCurrentIndex(handOver() == JuggleView::HandOver::Juggled ? 1 : 0);
    handOverMenu_->setToolTip(
        QStringLiteral("Glide: the balls are re-aimed into the new rhythm.\n"
                       "Juggled: the shortest run of real throws leads into it."));
    for (QWidget* control :
         std::initializer_list<QWidget*>{speedSlider_, zoomSlider_, handOverMenu_}) {
        control->setFocusPolicy(Qt::NoFocus);  // space belongs to the panel: play/pause
    }

    speedValue_ = new QLabel(&panel);
    zoomValue_ = new QLabel(&panel);
    normalSpeedButton_ = new QPushButton(QStringLiteral("Normal Speed"), &panel);
    normalSpeedButton_->setToolTip(QStringLiteral("Back to 2 time units per frame"));
    fitEachPatternBox_ = new QCheckBox(QStringLiteral("Fit each new pattern"), &panel);
    fitEachPatternBox_->setToolTip(
        QStringLiteral("Zoom in or out to fit every pattern chosen, once its hand-over ends"));
    fitEachPatternBox_->setChecked(JuggleView::fitsEachPattern());
    for (QWidget* control :
         {static_cast<QWidget*>(normalSpeedButton_), static_cast<QWidget*>(fitEachPatternBox_)}) {
        control->setFocusPolicy(Qt::NoFocus);
    }
    QObject::connect(normalSpeedButton_, &QPushButton::clicked, normalSpeedButton_,
                     [this] { normalSpeed(); });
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
    layout->addSpacing(12);
    layout->addLayout(titled(QStringLiteral("Zoom"), zoomValue_));
    layout->addWidget(zoomSlider_);
    layout->addWidget(fitEachPatternBox_);
    addJugglerBox(panel, *layout);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Hand-over"), &panel));
    layout->addWidget(handOverMenu_);
    layout->addStretch(1);
    showValues(JuggleView::kNormalSpeed, 1.0f);

    panel.resize(panel.sizeHint().expandedTo(QSize(161, 233)));
    speedSlider_->onAction = [this](float value) { slideSpeed(value); };
    zoomSlider_->onAction = [this](float value) { slideZoom(value); };
    QObject::connect(handOverMenu_, &QComboBox::activated, [](int index) {
        setHandOver(index == 1 ? JuggleView::HandOver::Juggled : JuggleView::HandOver::Glide);
    });
    if (JuggleView* view = JuggleView::currentView()) {
        view->updateSettings();
    }
}

QPointF SettingsWindowController::firstTopLeftPoint() const {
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

void SettingsWindowController::slideSpeed(float value) {
    if (!(value >= kLeastSpeed)) {
        value = kLeastSpeed;
        if (speedSlider_ != nullptr) {
            speedSlider_->setFloatValue(value);  // what the view is given, also from code
        }
    }
    if (JuggleView* view = JuggleView::currentView()) {
        view->setDeltaTime(value);
    }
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
    speedSlider_->setFloatValue(JuggleView::kNormalSpeed);
    slideSpeed(JuggleView::kNormalSpeed);
}

void SettingsWindowController::setFitEachPattern(bool fit) {
    JuggleView::setFitsEachPattern(fit);
    QSettings().setValue(QStringLiteral("fitEachPattern"), fit);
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
    if (jugglerBox_ != nullptr && jugglerBox_->isChecked() != shown) {
        jugglerBox_->setChecked(shown);
    }
}

void SettingsWindowController::showValues(float speed, float zoom) {
    speedValue_->setText(QString::number(static_cast<double>(speed), 'f', 2));
    // The zoom can leave the slider's range (a fit in a large window): the value says where.
    zoomValue_->setText(QString::number(static_cast<double>(zoom), 'f', 2) +
                        QStringLiteral("\u00d7"));
}

void SettingsWindowController::updateSliders(JuggleView* view) {
    if (view == nullptr || speedSlider_ == nullptr) {
        return;
    }
    speedSlider_->setFloatValue(view->deltaTime());
    zoomSlider_->setFloatValue(view->unitSide());
    showValues(view->deltaTime(), view->unitSide());
}
