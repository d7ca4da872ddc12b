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

// The Settings panel: the speed and zoom sliders of the current view, with their values, a
// way back to normal speed, and whether each new pattern is zoomed to fit (remembered).
class SettingsWindowController : public SharedPanelController<SettingsWindowController> {
  public:
    // The speed slider's range, in time units per frame; the views start at
    // JuggleView::kNormalSpeed. The scale starts at 0 so that its ticks fall on whole speeds,
    // but at 0 nothing would move: the least speed the slider gives is kLeastSpeed, five of
    // its steps.
    static constexpr double kMinSpeed = 0.0;
    static constexpr double kMaxSpeed = 8.0;
    static constexpr float kLeastSpeed = 0.05f;

    ~SettingsWindowController() override;

    ValueSlider* speedSlider() { return window() != nullptr ? speedSlider_ : nullptr; }
    ZoomSlider* zoomSlider() { return window() != nullptr ? zoomSlider_ : nullptr; }
    // "Glide" or "Juggled": how a siteswap chosen while one plays takes over, in every window.
    QComboBox* handOverMenu() { return window() != nullptr ? handOverMenu_ : nullptr; }

    // The hand-over chosen, kept between runs; the glide until another is chosen.
    static JuggleView::HandOver handOver();
    static void setHandOver(JuggleView::HandOver handOver);
    QLabel* speedValue() { return window() != nullptr ? speedValue_ : nullptr; }
    QLabel* zoomValue() { return window() != nullptr ? zoomValue_ : nullptr; }
    QPushButton* normalSpeedButton() { return window() != nullptr ? normalSpeedButton_ : nullptr; }
    QCheckBox* fitEachPatternBox() { return window() != nullptr ? fitEachPatternBox_ : nullptr; }
    QCheckBox* jugglerBox() { return window() != nullptr ? jugglerBox_ : nullptr; }

    // Whether the windows show the juggler, kept between runs; off until chosen.
    static bool showsJuggler();
    void setShowJuggler(bool shown);

    // Any speed below the least (or none, NaN) is the least.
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
    void addJugglerBox(PanelWindow& panel, QVBoxLayout& layout);

    ValueSlider* speedSlider_ = nullptr;
    ZoomSlider* zoomSlider_ = nullptr;
    QComboBox* handOverMenu_ = nullptr;
    QLabel* speedValue_ = nullptr;
    QLabel* zoomValue_ = nullptr;
    QPushButton* normalSpeedButton_ = nullptr;
    QCheckBox* fitEachPatternBox_ = nullptr;
    QCheckBox* jugglerBox_ = nullptr;
};
