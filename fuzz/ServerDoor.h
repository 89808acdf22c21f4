#pragma once

// One real lobby server for a whole fuzz run, in this process: a database of
// its own (SQLite in a temporary folder), TLS on its port, a trusted
// balancer's address, the health port, and one account to log in with. Each
// input comes on a new connection; the server's clock moves on a minute
// between inputs, so no limit of one input holds the next one back.

#include <QByteArrayView>
#include <QHostAddress>

#include <memory>

namespace fuzz {

class ServerDoor {
 public:
  // The address whose connections begin with a PROXY header.
  static const QHostAddress& Balancer();

  ServerDoor();
  ~ServerDoor();
  // The database unreachable while this is set.
  void setStoreDown(bool down);

  // Sends `bytes` from `from` and lets the server take them; a logged-in
  // connection logs in first (its welcome read).
  void toLobby(QByteArrayView bytes, const QHostAddress& from, bool loggedIn);
  void toHealthPort(QByteArrayView bytes);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The run's one door, made (with the application it runs in) by the
// LLVMFuzzerInitialize this library defines for every server target.
ServerDoor& Door();

}  // namespace fuzz
