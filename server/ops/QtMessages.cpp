/*
 * Sends Qt's messages into the log through a process-wide handler. The handler is a plain function
 * that carries no object, so it finds its target in installed. There is one such slot and one
 * saved handler, so two instances must not overlap in time.
 */
#include "server/ops/QtMessages.h"

#include <QStringList>

#include <atomic>

namespace lobbyd {

using namespace Qt::StringLiterals;

namespace {

std::atomic<QtMessagesToLog*> installed{nullptr};
QtMessageHandler before = nullptr;

Severity severityOf(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return Severity::Debug;
    case QtInfoMsg:
      return Severity::Info;
    case QtWarningMsg:
      return Severity::Warning;
    case QtCriticalMsg:
    case QtFatalMsg:
      return Severity::Error;
  }
  return Severity::Error;
}

}  // namespace

QString QtMessagesToLog::oneLine(const QString& message) {
  QStringList parts;
  for (const QString& part : message.split(u'\n')) {
    const QString trimmed = part.trimmed();
    if (!trimmed.isEmpty()) parts.append(trimmed);
  }
  return parts.join(u" / "_s);
}

QtMessagesToLog::QtMessagesToLog(Log& log, std::function<qint64()> nowMs) : log_(log), nowMs_(std::move(nowMs)) {
  installed = this;
  before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    QtMessagesToLog* to = installed;
    const QString line = oneLine(message);
    if (!to || line.isEmpty()) return;
    // The line is its own kind, so only identical messages are grouped; a text that differs in one
    // number starts a group of its own.
    to->log_.fromClient(u"Qt"_s, line, line, to->nowMs_(), std::nullopt, severityOf(type));
  });
}

QtMessagesToLog::~QtMessagesToLog() {
  installed = nullptr;
  qInstallMessageHandler(before);
}

}  // namespace lobbyd
