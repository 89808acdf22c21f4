#pragma once

#include "server/ops/Counters.h"
#include "server/ops/ProcessStats.h"

#include <QByteArray>

namespace lobbyd {

// What one scrape of the metrics shows.
struct MetricsSnapshot {
  int guests = 0;
  int players = 0;
  int lobbyPlayers = 0;  // on every server of the lobby
  quint64 loginsOk = 0;
  quint64 loginsRefused = 0;
  quint64 loginsThrottled = 0;
  quint64 messagesIn = 0;
  quint64 messagesOut = 0;
  int hashQueueDepth = 0;
  double busLagSeconds = 0;
  int rooms = 0;             // in the lobby
  int roomMembers = 0;       // this server's players, once per room they are in
  int lobbyRoomMembers = 0;  // the same on every server of the lobby
  RefusalCounts refused;
  bool draining = false;
  bool storeUp = false;
  quint64 linesUndelivered = 0;
  quint64 bytesIn = 0;
  quint64 bytesOut = 0;
  QByteArray version;
  ProcessStats process;
};

// The snapshot in Prometheus' text exposition format (version 0.0.4).
QByteArray MetricsText(const MetricsSnapshot& snapshot);

inline constexpr char kMetricsContentType[] = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace lobbyd
