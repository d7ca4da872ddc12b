#include "platform/qt/ViewWidget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "platform/qt/Damage.h"
#include "platform/qt/MainWindowTracker.h"
#include "platform/qt/ViewPainting.h"

namespace platform::qt {

ViewWidget::ViewWidget(std::unique_ptr<View> view, QWidget* parent)
    : QWidget(parent), view_(std::move(view)) {
    MainWindowTracker::add(this);
    const Rect frame = view_->frame();
    resize(std::max(1, static_cast<int>(frame.width)), std::max(1, static_cast<int>(frame.height)));
    view_->setFrameSize(static_cast<float>(width()), static_cast<float>(height()));
    setAttribute(Qt::WA_OpaquePaintEvent, view_->isOpaque());
    setFocusPolicy(view_->acceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
    view_->setHost(this);
    showTitle();
    view_->awakeFromNib();
}

ViewWidget::~ViewWidget() {
    MainWindowTracker::remove(this);
    const bool wasMain = currentView() == view_.get();
    view_->setHost(nullptr);
    view_.reset();  // its timer stops before the widget goes
    if (wasMain) {
        MainWindowTracker::chooseNextMainLater();
    }
}

void ViewWidget::viewDidMarkRect(const View& view, const Rect& rect) {
    const QRect pixels = damageForViewRect(view, rect, height());
    if (pixels.isEmpty()) {
        return;
    }
    if (pendingDamage_.empty()) {
        if (framesOpen_ > 0) {
            awaitingDamage_.emplace_back(this);
        } else {
            // After the marks of this turn, before Qt's repaint: posted events keep their
            // order.
            QMetaObject::invokeMethod(this, &ViewWidget::giveDamage, Qt::QueuedConnection);
        }
    }
    pendingDamage_.add(pixels);
}

int ViewWidget::framesOpen_ = 0;
std::vector<QPointer<ViewWidget>> ViewWidget::awaitingDamage_;

ViewWidget::FrameScope::FrameScope() {
    ++framesOpen_;
}

ViewWidget::FrameScope::~FrameScope() {
    if (--framesOpen_ > 0) {
        return;
    }
    // A widget gone meanwhile is a null pointer here.
    std::vector<QPointer<ViewWidget>> awaiting;
    awaiting.swap(awaitingDamage_);
    for (const QPointer<ViewWidget>& widget : awaiting) {
        if (widget) {
            widget->giveDamage();
        }
    }
}

void ViewWidget::giveDamage() {
    for (const QRect& rect : pendingDamage_.take()) {
        update(rect);
    }
}

void ViewWidget::viewDidMarkWhole(const View&) {
    pendingDamage_.clear();
    update();
}

void ViewWidget::viewDidSetTitle(const View&, const std::string& title) {
    window()->setWindowTitle(titleNamer_ ? titleNamer_(title) : QString::fromStdString(title));
}

void ViewWidget::setTitleNamer(std::function<QString(const std::string&)> namer) {
    titleNamer_ = std::move(namer);
    showTitle();
}

void ViewWidget::showTitle() {
    if (!view_->title().empty()) {
        viewDidSetTitle(*view_, view_->title());
    }
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintView(*view_, painter, height(), &event->region());
    view_->clearMarks();
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setFrameSize(static_cast<float>(width()), static_cast<float>(height()));
    view_->windowDidResize();
}

void ViewWidget::keyPressEvent(QKeyEvent* event) {
    view_->keyDown(KeyEvent{event->text().toStdString()});
    event->accept();
}

void ViewWidget::becomeMain() {
    MainWindowTracker::moveToFront(this);
    if (view_->acceptsFirstResponder()) {
        setFocus(Qt::ActiveWindowFocusReason);
    }
    if (currentView() != view_.get()) {
        setCurrentView(view_.get());
        view_->windowDidBecomeMain();
    }
}

bool ViewWidget::event(QEvent* event) {
    // Embedded in a document window later, the title belongs to that window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        showTitle();
    }
    return QWidget::event(event);
}

}  // namespace platform::qt
