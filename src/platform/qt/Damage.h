#pragma once

#include <QRect>
#include <cstddef>
#include <vector>

namespace platform::qt {

// Adds `added` to the damage still to be given to Qt, merged with any pending rectangle it
// overlaps whose enclosing rectangle is no larger than the two apart (a moving object marks
// where it was and where it is: two overlapping squares become one). Merges carry on while
// the grown rectangle meets another.
void addDamage(std::vector<QRect>& pending, QRect added);

// What to give Qt for the damage pending: the rectangles themselves, or past kManyRects of
// them their bounding rectangle. Painting region by region costs per rectangle (each
// clips every shape and line again); with many balls that costs more than painting the
// whole area they span (35 balls: some 130 us against 42 us).
inline constexpr std::size_t kManyRects = 15;
std::vector<QRect> damageToGive(const std::vector<QRect>& pending);

// One turn of the event loop's marks, as they are to be given to Qt. While there are few,
// each mark is merged with those pending (addDamage); once more than kManyRects are pending,
// only their bounding rectangle is kept and grown, since that is all there is to give then:
// comparing each of a 35-ball frame's 70 marks with every pending one costs for nothing.
class Damage {
  public:
    void add(QRect rect);
    bool empty() const { return !many_ && rects_.empty(); }
    // What to give Qt (as damageToGive would), leaving nothing pending.
    std::vector<QRect> take();
    void clear();

  private:
    std::vector<QRect> rects_;
    bool many_ = false;
    QRect bounding_;  // of every mark, once there are many
};

}  // namespace platform::qt
