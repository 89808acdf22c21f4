#include "platform/widgets/DesktopNotifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// Sent without waiting for an answer, and without starting a service that
// is not running: a slow or absent service never holds up the lobby, and
// the error reply for a missing one is dropped unread.
void SendDesktopNotification(const QString& title, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                     kService, QStringLiteral("Notify"));
  const int expireDefault = -1;
  call << QStringLiteral("Vintrel") << 0u << QString() << title << body << QStringList() << QVariantMap()
       << expireDefault;
  call.setAutoStartService(false);
  bus.send(call);
}

}  // namespace

DesktopNotifier::DesktopNotifier(Alert alert)
    : alert_(alert ? std::move(alert) : Alert([](QWidget& window) { QApplication::alert(&window); })) {}

void DesktopNotifier::Notify(QWidget& window, const QString& title, const QString& body) {
  alert_(window);
  SendDesktopNotification(title, body);
}
