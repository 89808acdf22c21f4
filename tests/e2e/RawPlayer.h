#pragma once

#include "core/Framing.h"

#include <QStringList>
#include <QTcpSocket>

// A second player that speaks the protocol by hand, so a test can watch what
// the real client's actions look like to someone else in the lobby.
class RawPlayer {
 public:
  explicit RawPlayer(int port);

  bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void send(const QStringList& fieldsWithKeyword);
  // The fields of the next message whose keyword is `keyword`; the messages
  // before it are skipped. Empty after the timeout.
  QStringList waitFor(QStringView keyword, int timeoutMs = 10000);
  // Creates the account; true once the server has said so.
  bool createAccount(const QString& name, const QString& password);
  // Logs in as the client does; true once loginok has come.
  bool logIn(const QString& name, const QString& password);
  // Sends the login without waiting for its answer.
  void sendLogin(const QString& name, const QString& password);

  // The keyword of every message waitFor passed over, in order.
  QStringList skipped;

 private:
  QTcpSocket socket_;
  Framing::Framer framer_;
};
