#include "platform/qt/QtTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/qt/ViewWidget.h"

namespace platform::qt {

QtTimer::QtTimer(double seconds, std::function<void(Timer&)> action) : action_(std::move(action)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(1, static_cast<int>(std::lround(seconds * 1000.0))));
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (valid_) {
            const ViewWidget::FrameScope frame;
            action_(*this);
        }
    });
    timer_.start();
}

void QtTimer::invalidate() {
    valid_ = false;
    timer_.stop();
}

void QtTimer::setResting(bool resting) {
    if (resting) {
        timer_.stop();
    } else if (valid_ && !timer_.isActive()) {
        timer_.start();
    }
}

}  // namespace platform::qt
