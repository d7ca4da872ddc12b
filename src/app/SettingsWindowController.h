#pragma once

#include "app/PanelController.h"
#include "view/JuggleView.h"

class QComboBox;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class QPushButton;
class ValueSlider;
class ZoomSlider;

// The Settings panel: the speed (in beats a second), slow motion and zoom of the current
// view, with their values, a way back to normal speed, whether each new pattern is zoomed to
// fit, the hand-over and the practice sounds. Speed, slow motion and sounds are remembered:
// every window opened later, in this run or the next, starts with them.
class SettingsWindowController : public SharedPanelController<SettingsWindowController> {
  public:
    // The speed slider's range, in beats a second; the views start at
    // JuggleView::kNormalBeatsPerSecond. The scale starts at 0 so that its ticks fall on
    // round speeds, but at 0 nothing would move: the least speed the slider gives is
    // kLeastSpeed, five of its steps.
    static constexpr double kMinSpeed = 0.0;
    static constexpr double kMaxSpeed = 12.5;
    static constexpr float kLeastSpeed = 0.0625f;
    // The slow motions offered, from none down.
    static constexpr float kSlowMotions[] = {1.0f, 0.5f, 0.25f, 0.125f};

    ~SettingsWindowController() override;

    ValueSlider* speedSlider() { return window() != nullptr ? speedSlider_ : nullptr; }
    ZoomSlider* zoomSlider() { return window() != nullptr ? zoomSlider_ : nullptr; }
    // "Glide" or "Juggled": how a siteswap chosen while one plays takes over, in every window.
    QComboBox* handOverMenu() { return window() != nullptr ? handOverMenu_ : nullptr; }
    // One item a slow motion of kSlowMotions, in order.
    QComboBox* slowMotionMenu() { return window() != nullptr ? slowMotionMenu_ : nullptr; }

    // The hand-over chosen, kept between runs; the glide until another is chosen.
    static JuggleView::HandOver handOver();
    static void setHandOver(JuggleView::HandOver handOver);
    QLabel* speedValue() { return window() != nullptr ? speedValue_ : nullptr; }
    QLabel* zoomValue() { return window() != nullptr ? zoomValue_ : nullptr; }
    QPushButton* normalSpeedButton() { return window() != nullptr ? normalSpeedButton_ : nullptr; }
    QCheckBox* fitEachPatternBox() { return window() != nullptr ? fitEachPatternBox_ : nullptr; }
    QCheckBox* clicksBox() { return window() != nullptr ? clicksBox_ : nullptr; }
    QCheckBox* metronomeBox() { return window() != nullptr ? metronomeBox_ : nullptr; }
    QCheckBox* jugglerBox() { return window() != nullptr ? jugglerBox_ : nullptr; }

    // Whether the windows show the juggler, kept between runs; off until chosen.
    static bool showsJuggler();
    void setShowJuggler(bool shown);

    // What was remembered, handed to the views and the sounds: at the start of a run.
    static void restorePractice();
    // The slow motion of the current view (1 without one), and a choice of it for the
    // current view, remembered; a factor not offered is ignored. The panel need not be open.
    static float currentSlowMotion();
    static void chooseSlowMotion(float factor);
    // Sounds, remembered; they play in the window in front while it plays.
    static void setClicksAtCatches(bool on);
    static void setMetronome(bool on);

    // In beats a second; any speed below the least (or none, NaN) is the least.
    void slideSpeed(float value);
    void slideZoom(float value);
    void updateSliders(JuggleView* view);
    void normalSpeed();
    void setFitEachPattern(bool fit);

  private:
    friend SharedPanelController<SettingsWindowController>;
    SettingsWindowController();
    void loadWindow(PanelWindow& panel) override;
    QPointF firstTopLeftPoint() const override;
    void showValues(float speed, float zoom);
    void showSounds();
    static void rememberSpeed(const JuggleView& view);
    void addJugglerBox(PanelWindow& panel, QVBoxLayout& layout);

    ValueSlider* speedSlider_ = nullptr;
    ZoomSlider* zoomSlider_ = nullptr;
    QComboBox* handOverMenu_ = nullptr;
    QLabel* speedValue_ = nullptr;
    QLabel* zoomValue_ = nullptr;
    QPushButton* normalSpeedButton_ = nullptr;
    QCheckBox* fitEachPatternBox_ = nullptr;
    QComboBox* slowMotionMenu_ = nullptr;
    QCheckBox* clicksBox_ = nullptr;
    QCheckBox* metronomeBox_ = nullptr;
    QCheckBox* jugglerBox_ = nullptr;
};
