#include "platform/qt/Damage.h"

namespace platform::qt {

void addDamage(std::vector<QRect>& pending, QRect added) {
    const auto area = [](const QRect& r) {
        return static_cast<long long>(r.width()) * static_cast<long long>(r.height());
    };
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto waiting = pending.begin(); waiting != pending.end(); ++waiting) {
            const QRect enclosing = waiting->united(added);
            if (waiting->intersects(added) && area(enclosing) <= area(*waiting) + area(added)) {
                // Taken in; the grown rectangle may now meet one it missed before.
                added = enclosing;
                pending.erase(waiting);
                grew = true;
                break;
            }
        }
    }
    pending.push_back(added);
}

std::vector<QRect> damageToGive(const std::vector<QRect>& pending) {
    if (pending.size() <= kManyRects) {
        return pending;
    }
    QRect bounding;
    for (const QRect& rect : pending) {
        bounding = bounding.united(rect);
    }
    return {bounding};
}

void Damage::add(QRect rect) {
    if (many_) {
        bounding_ = bounding_.united(rect);
        return;
    }
    addDamage(rects_, rect);
    if (rects_.size() > kManyRects) {
        bounding_ = damageToGive(rects_).front();
        rects_.clear();
        many_ = true;
    }
}

std::vector<QRect> Damage::take() {
    std::vector<QRect> given = many_ ? std::vector<QRect>{bounding_} : rects_;
    clear();
    return given;
}

void Damage::clear() {
    rects_.clear();
    many_ = false;
    bounding_ = QRect();
}

}  // namespace platform::qt
