// The real client turned away by the real server, in this process: whether
// it connects plain or securely, the user reads what the server said.
#include "TestProgram.h"
#include "WaitUntil.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "server/Server.h"
#include "server/net/Certificates.h"
#include "server/net/TlsCredentials.h"
#include "ui/Windows.h"
#include "ui/frmLogin.h"

#include <QLineEdit>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each value stands for one server limit, which SetUp lowers to 1.
enum class Door { Full, Address, Busy };

// One row of the table: which limit is hit, whether the client uses TLS, and the exact text the
// user must read. The name also ends the test's name, so it may hold only letters, digits and
// underscores.
struct RefusalCase {
  const char* name;
  Door door;
  bool secure;
  QString told;
};
// googletest finds this by overload and prints the row's name instead of its raw bytes.
void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

const QString kFull = u"The lobby is full. Please try again later."_s;
const QString kAddress = u"Too many connections from your address are waiting to log in. Please try again later."_s;
const QString kBusy = u"The server is busy. Please try again in a moment."_s;

// The server, the guest that fills it and the client share one process. Members are destroyed in
// reverse order, so the client and the guest go before the server, and the folder with its
// database goes last.
class TurnedAway : public testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override {
    QString error;
    ASSERT_TRUE(lobbyd::EnsureSelfSignedCertificate(folder_.path(), &error)) << error.toStdString();
    const lobbyd::CertificateFiles files = lobbyd::CertificateFilesIn(folder_.path());
    lobbyd::ServerConfig config;
    config.databasePath = folder_.filePath(u"lobby.sqlite"_s);
    config.hashCost = lobbyd::HashCost::minimum();
    config.tls = lobbyd::LoadTlsCredentials(files.certificate, files.key, &error);
    ASSERT_TRUE(config.tls) << error.toStdString();
    config.logSink = [](const QString&) {};
    // One silent guest takes the only place left.
    switch (GetParam().door) {
      case Door::Full:
        config.maxConnections = 1;
        break;
      case Door::Address:
        config.maxGuestsPerAddress = 1;
        break;
      case Door::Busy:
        config.maxGuests = 1;
        break;
    }
    server_ = std::make_unique<lobbyd::Server>(config);
    // Port 0 lets the system pick a free port; the guest and the client then ask port() for it.
    ASSERT_TRUE(server_->start(QHostAddress::LocalHost, 0, &error)) << error.toStdString();
    guest_.connectToHost(QHostAddress::LocalHost, server_->port());
    // The guest must be counted before the client tries, or the client could take the one place
    // itself.
    ASSERT_TRUE(waitUntil([this] { return server_->lobby().guestCount() == 1; }, 10000));

    test_.program().platform().server.port = server_->port();
    Preferences::Write(Preferences::Flag::SecureConnection, GetParam().secure);
    // Pinned beforehand, so the secure rows raise no trust question, which would be a second box.
    Preferences::SetServerCertificate(
        lobbyd::Sha256Fingerprint(QSslCertificate::fromPath(files.certificate).value(0)));
  }

  QTemporaryDir folder_;
  std::unique_ptr<lobbyd::Server> server_;
  QTcpSocket guest_;
  TestProgram test_;
};

TEST_P(TurnedAway, TheUserReadsWhatTheServerSaid) {
  ui::Windows& windows = test_.program().windows();
  // No account alice is ever created, so reading the limit's message shows that the refusal came
  // before any check of the name or password.
  windows.frmLogin().txtName->setText(u"alice"_s);
  windows.frmLogin().txtPass->setText(u"pw"_s);
  modClientTCP::AccountAction(modClientTCP::kLogin);
  ASSERT_TRUE(waitUntil([this] { return !test_.dialogs->boxes.isEmpty(); }, 10000));
  // The condition is never true, so this waits the full 300 ms and gives a second box time to
  // appear; the size check below would then fail.
  waitUntil([] { return false; }, 300);  // and nothing after it

  ASSERT_EQ(test_.dialogs->boxes.size(), 1) << test_.dialogs->boxes.last().text.toStdString();
  EXPECT_EQ(test_.dialogs->boxes[0].text.toStdString(), GetParam().told.toStdString());
  EXPECT_EQ(test_.dialogs->boxes[0].buttons, Dialogs::Buttons::Ok);
  EXPECT_TRUE(windows.frmLogin().isVisible());
  EXPECT_FALSE(modClientTCP::IsConnected());
}

// Three limits, each plain and over TLS, make six rows. Both rows of a limit expect the same text,
// as the kind of connection must not change what the user reads.
INSTANTIATE_TEST_SUITE_P(Table, TurnedAway,
                         testing::Values(RefusalCase{"FullPlain", Door::Full, false, kFull},
                                         RefusalCase{"FullSecure", Door::Full, true, kFull},
                                         RefusalCase{"AddressPlain", Door::Address, false, kAddress},
                                         RefusalCase{"AddressSecure", Door::Address, true, kAddress},
                                         RefusalCase{"BusyPlain", Door::Busy, false, kBusy},
                                         RefusalCase{"BusySecure", Door::Busy, true, kBusy}),
                         [](const testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

}  // namespace
