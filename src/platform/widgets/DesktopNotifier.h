#pragma once

#include "platform/Notifier.h"

#include <functional>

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
