#pragma once

#include "platform/Notifier.h"

#include <QHash>

#include <functional>
#include <memory>

// QApplication::alert, and org.freedesktop.Notifications on the session bus;
// without a bus or a notification service only the mark, and no complaint.
class DesktopNotifier final : public Notifier {
 public:
  using Alert = std::function<void(QWidget&)>;
  // `alert` stands in for QApplication::alert in tests.
  explicit DesktopNotifier(Alert alert = {});
  void Notify(QWidget& window, const QString& title, const QString& body, const QString& tag) override;

 private:
  Alert alert_;
  // The service's number of the last notification of each tag, once it answered.
  std::shared_ptr<QHash<QString, uint>> shownIds_ = std::make_shared<QHash<QString, uint>>();
};
