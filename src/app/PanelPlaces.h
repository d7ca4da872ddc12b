#pragma once

#include <QPointF>
#include <QSizeF>

// Where each panel first appears: its frame's top-left corner, in points of the primary
// screen counted from the screen's bottom-left corner, y up. A frame saved under the
// panel's name brings it back where the user left it instead.
namespace PanelPlaces {

inline constexpr QPointF kControls{25.0, 100.0};
// Beside the Controls panel, low on the screen, clear of the first document window.
inline constexpr QPointF kDiagram{570.0, 300.0};
// Tall and narrow, high between the first document window and the list panel, above the
// Diagram.
inline constexpr QPointF kGenerator{640.0, 790.0};
// Below the Generator, at the left edge of the list panel's first place, where the list's
// rows are dragged onto it.
inline constexpr QPointF kRoutine{360.0, 520.0};
// The list panel stands at the same share of any screen as at this point of this screen.
inline constexpr QPointF kSiteSwapOnScreen{575.0, 551.0};
inline constexpr QSizeF kScreenOfSiteSwap{800.0, 600.0};
// The Settings panel a step right of and below the list panel.
inline constexpr QPointF kSettingsFromSiteSwap{35.0, -35.0};

namespace detail {
// Worked out in double precision and kept as floats, as the panels' frames are.
inline QPointF asFloats(QPointF place) {
    return QPointF(static_cast<float>(place.x()), static_cast<float>(place.y()));
}
inline QPointF siteSwapUnrounded(QSizeF screen) {
    return QPointF(screen.width() * kSiteSwapOnScreen.x() / kScreenOfSiteSwap.width(),
                   screen.height() * kSiteSwapOnScreen.y() / kScreenOfSiteSwap.height());
}
}  // namespace detail

inline QPointF siteSwap(QSizeF screen) {
    return detail::asFloats(detail::siteSwapUnrounded(screen));
}
inline QPointF settings(QSizeF screen) {
    return detail::asFloats(detail::siteSwapUnrounded(screen) + kSettingsFromSiteSwap);
}

}  // namespace PanelPlaces
