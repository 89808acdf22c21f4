// Arbitrary bytes as one of the files the client reads: config.ini or
// News.ini in its program folder, or the per-user Vintrel.conf. The program
// starts on it (splash, login window, server address, every preference),
// and a write of a key afterwards must read back as written, whatever the
// file held around it.
//
// Input layout: the first byte chooses the file (its value modulo 3); the
// rest is the file.

#include "ClientFuzzSetup.h"
#include "app/Startup.h"
#include "data/ModINI.h"
#include "net/modClientTCP.h"
#include "platform/Preferences.h"
#include "platform/ProgramFolder.h"
#include "platform/UserSettings.h"
#include "support/TestProgram.h"
#include "ui/Windows.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

enum class Target { Config, News, UserSettings };

void WriteWhole(const QString& path, QByteArrayView bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes.data(), bytes.size());
}

void ReadEveryPreference() {
  using Preferences::Flag;
  for (Flag flag : {Flag::EnterSends, Flag::RecallAndComplete, Flag::ShowTimes, Flag::ShowPresence, Flag::Reconnect,
                    Flag::Notify, Flag::AnnounceChat, Flag::SecureConnection})
    Preferences::Read(flag);
  Preferences::ScrollbackLines();
  Preferences::TextScale();
  Preferences::ServerCertificate();
  Preferences::LobbyGeometry();
}

// A key written into whatever the file held reads back as written.
void ExpectWriteReadsBack(const QString& section, const QString& key, const QString& file) {
  const QString value = QStringLiteral("  a value, \"quoted\"  ");
  if (!ModINI::WriteINIKeys({{section, key, value}}, file)) return;  // one that cannot be written stays as it was
  if (ModINI::ReadINI(section, key, file) != value) {
    fprintf(stderr, "[%s] %s did not read back as written\n", qPrintable(section), qPrintable(key));
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartClientRun(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto target = Target(data[0] % 3);
  const QByteArrayView file(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
  {
    TestProgram test({.writeConfig = target != Target::Config, .realTicks = false});
    test.dialogs->eventPassesWhileOpen = 1;
    switch (target) {
      case Target::Config:
        WriteWhole(ProgramFile(QStringLiteral("config.ini")), file);
        break;
      case Target::News:
        WriteWhole(ProgramFile(QStringLiteral("News.ini")), file);
        break;
      case Target::UserSettings:
        WriteWhole(UserSettings::FilePath(), file);
        break;
    }
    StartProgram();
    if (test.end->calls == 0) {
      test.program().windows().frmLogin();
      modClientTCP::LoadServerAddress();
      ReadEveryPreference();
    }
    QCoreApplication::processEvents();
    if (target == Target::News) {
      modClientTCP::HandlePacket(QStringLiteral("news") + QChar(0) + QStringLiteral("Welcome"));
      ExpectWriteReadsBack(QStringLiteral("DATA"), QStringLiteral("News"), ProgramFile(QStringLiteral("News.ini")));
    } else if (target == Target::Config) {
      ExpectWriteReadsBack(QStringLiteral("IPCONFIG"), QStringLiteral("IP"), ModINI::ConfigFile());
    }
  }
  fuzz::EndClientInput();
  return 0;
}
