#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

// Every message the client sends, one row each, for the tests that check
// what goes on the wire: how to send it with a given text, the bytes it goes
// as, and the chat line that sends it.
struct ClientMessage {
  const char* what;
  // Sends it while connected, with `text` in each text field it has.
  std::function<void(const QString& text)> send;
  // Its bytes, with "@" where the text goes, as sent.
  QByteArray wire;
  // The chat line that sends the same bytes ("@" for the text) and the
  // lowest access level that may type it; empty when no chat line sends it.
  QString typed = {};
  std::uint8_t access = 0;

  // The bytes for `sentText`, the text as it goes on the wire.
  QByteArray wireFor(const QByteArray& sentText) const { return QByteArray(wire).replace('@', sentText); }
  // The chat line for `text`.
  QString typedFor(const QString& text) const { return QString(typed).replace(u'@', text); }
};

// Built afresh at each call: the new account carries today's date.
QList<ClientMessage> ClientMessages();
