#pragma once

#include "server/cluster/Cluster.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace lobbyd {

// A bus message as one line of text (what a notification carries): which
// server sent it, then the message. Bytes travel as base64, so any byte
// survives a text channel.
QString EncodeBusMessage(const QString& sender, const BusMessage& message);
struct SentBusMessage {
  QString sender;
  BusMessage message;
};
// Nothing for a text that is not one of ours.
std::optional<SentBusMessage> DecodeBusMessage(const QString& text);

}  // namespace lobbyd
