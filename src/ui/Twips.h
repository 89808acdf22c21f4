#pragma once

#include <QRect>

// Places given in twips, 15 to a pixel at 96 dpi. Qt scales these
// device-independent pixels on high-DPI screens.
namespace Twips {

constexpr int Px(int twips) { return (twips + 7) / 15; }
constexpr QRect Rect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace Twips
