#include "platform/widgets/DesktopNotifier.h"
#include "support/WaitUntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTest>
#include <QVariantMap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A session bus of our own, so the test never reaches the user's desktop.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (daemon_.waitForStarted() && waitUntil([this] { return daemon_.canReadLine(); }))
      address = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  QString address;

 private:
  QProcess daemon_;
};

// The desktop's notification service, as far as the program uses it.
class NotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  QStringList summaries, bodies, apps;
  QList<uint> replaced;

 public slots:
  uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int) {
    apps << app;
    replaced << replaces;
    summaries << summary;
    bodies << body;
    return uint(summaries.size());
  }
};

// Each case runs in a process of its own, so the session bus that Qt opens
// at the first use is the one set here.
class NotifierTest : public testing::Test {
 protected:
  void useBus(const QString& address) { qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8()); }
  // Uses `bus` and puts the notification service on it, as the desktop would.
  bool offerService(const PrivateBus& bus) {
    useBus(bus.address);
    QDBusConnection desktop = QDBusConnection::connectToBus(bus.address, QStringLiteral("desktop"));
    return desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                  QDBusConnection::ExportAllSlots) &&
           desktop.registerService(QStringLiteral("org.freedesktop.Notifications"));
  }
  void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("desktop")); }
  NotificationService service;
  QWidget window;
  QList<QWidget*> alerted;
  DesktopNotifier notifier{[this](QWidget& w) { alerted << &w; }};
};

TEST_F(NotifierTest, TheMarkIsAskedForAndTheServiceGetsTheNotification) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty());
  ASSERT_TRUE(offerService(bus));

  notifier.Notify(window, QStringLiteral("Private message"), QStringLiteral("amy: <b>hi</b> & <img src=\"file:///x\">"),
                  QString());
  EXPECT_EQ(alerted, (QList<QWidget*>{&window}));
  ASSERT_TRUE(waitUntil([&] { return !service.summaries.isEmpty(); }));
  EXPECT_EQ(service.summaries, QStringList{QStringLiteral("Private message")});
  // The service may read markup in a body: the text arrives escaped.
  EXPECT_EQ(service.bodies,
            QStringList{QStringLiteral("amy: &lt;b&gt;hi&lt;/b&gt; &amp; &lt;img src=&quot;file:///x&quot;&gt;")});
  EXPECT_EQ(service.apps, QStringList{QStringLiteral("Vintrel")});
}

// A tag's next notification names the service's number for its last one, so
// the desktop replaces it; other tags and untagged ones are new.
TEST_F(NotifierTest, ANotificationReplacesTheLastOneOfItsTag) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty());
  ASSERT_TRUE(offerService(bus));
  const std::pair<const char*, qsizetype> steps[] = {{"alice", 1}, {"bob", 2}, {"alice", 3}, {"", 4}, {"bob", 5}};
  for (const auto& [tag, shown] : steps) {
    notifier.Notify(window, QStringLiteral("t"), QStringLiteral("b"), QString::fromLatin1(tag));
    ASSERT_TRUE(waitUntil([&, n = shown] { return service.summaries.size() == n; }));
    QTest::qWait(300);  // for the answer that carries its number: nothing to watch for on our side
  }
  EXPECT_EQ(service.replaced, (QList<uint>{0, 0, 1, 0, 2}));
}

// No notification service on the bus, or no bus at all: the mark alone, quietly.
TEST_F(NotifierTest, WithoutAServiceOnlyTheMarkIsAskedFor) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty());
  useBus(bus.address);
  notifier.Notify(window, QStringLiteral("t"), QStringLiteral("b"), QString());
  EXPECT_EQ(alerted, (QList<QWidget*>{&window}));
  EXPECT_TRUE(QDBusConnection::sessionBus().isConnected());
  EXPECT_FALSE(
      QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")));
}

TEST_F(NotifierTest, WithoutASessionBusOnlyTheMarkIsAskedFor) {
  useBus(QStringLiteral("unix:path=/nonexistent/vintrel-bus"));
  notifier.Notify(window, QStringLiteral("t"), QStringLiteral("b"), QString());
  notifier.Notify(window, QStringLiteral("t"), QStringLiteral("b"), QString());
  EXPECT_EQ(alerted.size(), 2);
  EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}

}  // namespace

#include "NotifierTest.moc"
