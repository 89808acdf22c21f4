/*
 * Marks a window for attention, then sends a notification over the session bus. The mark comes
 * first and does not depend on the bus: without a bus or a notification service only the second
 * step is left out.
 */
#include "platform/Notifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// Sent without waiting for an answer: a slow or absent service never holds
// up the lobby.
void SendDesktopNotification(const QString& title, const QString& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const QDBusConnectionInterface* services = bus.interface();
  if (!services || !services->isServiceRegistered(kService)) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                     kService, QStringLiteral("Notify"));
  // Minus one leaves the display time to the service. It stays a signed int because the call's
  // signature asks for one.
  const int expireDefault = -1;
  call << QStringLiteral("Vintrel") << 0u << QString() << title << body << QStringList() << QVariantMap()
       << expireDefault;
  // Should the service go away after the check above, the call does not start it again.
  call.setAutoStartService(false);
  bus.asyncCall(call);
}

}  // namespace

// An empty alert is replaced here, so Notify can call alert_ without a check.
DesktopNotifier::DesktopNotifier(Alert alert)
    : alert_(alert ? std::move(alert) : Alert([](QWidget& window) { QApplication::alert(&window); })) {}

void DesktopNotifier::Notify(QWidget& window, const QString& title, const QString& body) {
  alert_(window);
  SendDesktopNotification(title, body);
}
