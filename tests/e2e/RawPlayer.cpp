/*
 * Speaks the lobby protocol over a plain TCP socket, sending requests as encoded, framed fields.
 * Account creation and login each send a request and then hand over to waitFor, which feeds the
 * socket's bytes to the framer and takes messages until the wanted keyword turns up. Messages
 * passed over are lost except for their keywords, so callers must wait for answers in the order
 * they arrive.
 */
#include "RawPlayer.h"

#include "LoopbackPeer.h"
#include "core/Ansi.h"
#include "support/Wire.h"

using namespace Qt::StringLiterals;

RawPlayer::RawPlayer(int port) {
  socket_.connectToHost(u"127.0.0.1"_s, static_cast<quint16>(port));
  socket_.waitForConnected(5000);
}

void RawPlayer::send(const QStringList& fieldsWithKeyword) {
  socket_.write(Ansi::Encode(Framing::JoinFields(fieldsWithKeyword)));
  socket_.flush();
}

QStringList RawPlayer::waitFor(QStringView keyword, int timeoutMs) {
  QStringList found;
  waitUntil(
      [&] {
        framer_.Append(socket_.readAll());
        // Returning at the first match leaves later messages in the framer for the next call.
        while (auto message = framer_.Next()) {
          QStringList fields = Framing::SplitFields(Ansi::Decode(*message));
          if (fields.first().compare(keyword, Qt::CaseInsensitive) == 0) {
            found = std::move(fields);
            return true;
          }
          skipped.append(fields.first());
        }
        return false;
      },
      timeoutMs);
  return found;
}

bool RawPlayer::createAccount(const QString& name, const QString& password) {
  send({u"newfaccountied"_s, name, password, u"Town"_s, u"Real"_s, u""_s, u""_s, u"0"_s, u"2026-12-22"_s, u"hi"_s});
  return !waitFor(u"plainmsg").isEmpty();
}

bool RawPlayer::logIn(const QString& name, const QString& password) {
  sendLogin(name, password);
  return !waitFor(u"loginok").isEmpty();
}

void RawPlayer::sendLogin(const QString& name, const QString& password) {
  // The bare name runs into the login message, as the client sends it.
  socket_.write(Ansi::Encode(name) + Wire::Login(Ansi::Encode(name), Ansi::Encode(password)));
  socket_.flush();
}
