#pragma once

#include "server/cluster/Cluster.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lobbyd {

// A bus message as one line of text (what a notification carries): which
// server sent it and its number there, then the message. Bytes travel as
// base64, so any byte survives a text channel. The number keeps two equal
// messages apart: PostgreSQL delivers equal notifications of one
// transaction only once.
// The send time (ms since the epoch) lets the receiver see how late it is.
QString EncodeBusMessage(const QString& sender, quint64 sequence, const BusMessage& message, qint64 sentAtMs = 0);
struct SentBusMessage {
  QString sender;
  quint64 sequence = 0;
  BusMessage message;
  qint64 sentAtMs = 0;  // 0: the sender did not say
};
// Nothing for a text that is not one of ours.
std::optional<SentBusMessage> DecodeBusMessage(const QString& text);

}  // namespace lobbyd
