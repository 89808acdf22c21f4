#pragma once

#include <QString>

#include <functional>

class QWidget;

// Draws the user's eye to a window that is not the active one.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // The taskbar's attention mark on `window`, and a desktop notification
  // with a title and a body where the desktop offers them.
  virtual void Notify(QWidget& window, const QString& title, const QString& body) = 0;
};

// QApplication::alert, and org.freedesktop.Notifications on the session bus;
// without a bus or a notification service only the mark, and no complaint.
class DesktopNotifier final : public Notifier {
 public:
  using Alert = std::function<void(QWidget&)>;
  // `alert` stands in for QApplication::alert in tests.
  explicit DesktopNotifier(Alert alert = {});
  void Notify(QWidget& window, const QString& title, const QString& body) override;

 private:
  Alert alert_;
};
