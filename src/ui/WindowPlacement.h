#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Moves a window, at its present size, to the centre of its screen.
void CentreOnScreen(QWidget& window);
// Centres the window every time it is shown.
void CentreWhenShown(QWidget& window);
// Centres the window over the shown lobby every time it is shown; on the
// screen while the lobby is not shown.
void CentreOverLobbyWhenShown(QWidget& window);

// `wanted` cut to the size of `available` and moved, as little as it takes,
// to lie inside it.
QRect KeptInside(const QRect& wanted, const QRect& available);

// Where a window goes that is to stand at `stored` (its client area) on the
// screens there are now (their available areas, the primary first): at least
// `designed` in size, no bigger than the screen where that does not cut it
// below `designed`, and moved, as little as it takes, so that its frame,
// `titleBar` pixels above the client area, lies on that screen, the title bar
// first. The screen is the one holding most of the frame, else the primary.
QRect PlacedOnScreens(const QRect& stored, QSize designed, int titleBar, const QList<QRect>& screens);

// Gives the lobby its remembered size and place (kept on the screen), and
// remembers them again a moment after each move or resize; false when
// nothing is remembered yet. The lobby's present size is its designed size.
bool RestoreLobbyPlacement(QWidget& lobby);
// Gives the lobby `wanted` (its client area), at least `designed` in size and
// kept on the screens as a remembered place is; false when there is no screen.
bool PlaceLobbyOnScreens(QWidget& lobby, const QRect& wanted, QSize designed);
void RememberLobbyPlacement(QWidget& lobby);
// Stores the lobby's place now, without waiting for the moment to pass.
void StoreLobbyPlacement(const QWidget& lobby);

}  // namespace ui
