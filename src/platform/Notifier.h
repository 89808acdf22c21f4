#pragma once

#include <QString>

class QWidget;

// Draws the user's eye to a window that is not the active one.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // The taskbar's attention mark on `window`, and a desktop notification
  // with a title and a body where the desktop offers them.
  virtual void Notify(QWidget& window, const QString& title, const QString& body) = 0;
};
