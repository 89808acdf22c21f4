#pragma once

#include "core/protocol/Message.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// One row per message layout, for the round-trip test and the fuzz target:
// a value of the layout, its encoding, whether a decoded message reads back
// as that value, and the bytes it must go as where the protocol fixes them.
struct LayoutRow {
  const char* what;
  std::function<QString()> encode;
  std::function<bool(const protocol::Message&)> readsBack;
  // Written independently of the program's framing (Wire.h); empty when the
  // row only checks the round trip.
  QByteArray wire;
};

QList<LayoutRow> LayoutRows();

// The framed text as a received message: without its PacketEnd.
protocol::Message AsReceived(const QString& framed);
