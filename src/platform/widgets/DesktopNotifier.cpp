#include "platform/widgets/DesktopNotifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");

// A service may read the body as markup: what the server sent stays text.
QString escaped(const QString& body) { return body.toHtmlEscaped(); }

}  // namespace

DesktopNotifier::DesktopNotifier(Alert alert)
    : alert_(alert ? std::move(alert) : Alert([](QWidget& window) { QApplication::alert(&window); })) {}

// Sent without waiting for the answer, and without starting a service that
// is not running: a slow or absent service never holds up the lobby. The
// answer, when it comes, names the notification the next one of its tag
// replaces; an error reply is dropped.
void DesktopNotifier::Notify(QWidget& window, const QString& title, const QString& body, const QString& tag) {
  alert_(window);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                                     kService, QStringLiteral("Notify"));
  const int expireDefault = -1;
  const uint replaces = tag.isEmpty() ? 0u : shownIds_->value(tag, 0u);
  call << QStringLiteral("Vintrel") << replaces << QString() << title << escaped(body) << QStringList()
       << QVariantMap() << expireDefault;
  call.setAutoStartService(false);
  if (tag.isEmpty()) {
    bus.send(call);
    return;
  }
  QDBusPendingCallWatcher* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [ids = shownIds_, tag](QDBusPendingCallWatcher* done) {
                     const QDBusPendingReply<uint> reply = *done;
                     if (reply.isValid()) ids->insert(tag, reply.value());
                     done->deleteLater();
                   });
}
