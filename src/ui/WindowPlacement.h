#pragma once

#include <QRect>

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

// Gives the lobby its remembered size and place (kept on the screen), and
// remembers them again a moment after each move or resize; false when
// nothing is remembered yet.
bool RestoreLobbyPlacement(QWidget& lobby);
void RememberLobbyPlacement(QWidget& lobby);
// Stores the lobby's place now, without waiting for the moment to pass.
void StoreLobbyPlacement(const QWidget& lobby);

}  // namespace ui
