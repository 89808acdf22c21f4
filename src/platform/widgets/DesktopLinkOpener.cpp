#include "platform/widgets/DesktopLinkOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <memory>
#include <utility>

void DesktopLinkOpener::Open(const QUrl& address, Outcome outcome) {
  const QString program = QStandardPaths::findExecutable(opener_);
  if (program.isEmpty()) return outcome(QDesktopServices::openUrl(address));
  // No parent: an opener still running when the program ends is left to
  // finish, and the browser it started stays.
  auto* process = new QProcess;
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  auto told = std::make_shared<Outcome>(std::move(outcome));
  const auto tell = [process, told](bool opened) {
    if (Outcome once = std::exchange(*told, {})) once(opened);
    process->deleteLater();
  };
  QObject::connect(process, &QProcess::finished, process, [tell](int code, QProcess::ExitStatus status) {
    tell(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [tell](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) tell(false);
  });
  // The address as one argument, never through a shell.
  process->start(program, {QString::fromLatin1(address.toEncoded())});
}
