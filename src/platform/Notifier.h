#pragma once

#include <QString>

class QWidget;

// Draws the user's eye to a window that is not the active one.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // The taskbar's attention mark on `window`, and a desktop notification
  // with a title and a plain-text body where the desktop offers them. A
  // notification takes the place of the last one with the same non-empty
  // `tag`, if that one is still shown.
  virtual void Notify(QWidget& window, const QString& title, const QString& body, const QString& tag) = 0;
};
