#include "server/ops/Metrics.h"

#include <QList>

namespace lobbyd {
namespace {

struct Sample {
  QByteArray labels;  // `{name="value"}` or empty
  double value;
};

struct Family {
  QByteArray name;
  QByteArray type;
  QByteArray help;
  QList<Sample> samples;
};

QByteArray number(double value) {
  // Counters and gauges of whole things print without a fraction.
  if (value == double(qint64(value))) return QByteArray::number(qint64(value));
  return QByteArray::number(value, 'g', 17);
}

}  // namespace

QByteArray MetricsText(const MetricsSnapshot& s) {
  const Family families[] = {
      {"vintrel_connections",
       "gauge",
       "Open connections, by state: guest (not logged in) or player.",
       {{R"({state="guest"})", double(s.guests)}, {R"({state="player"})", double(s.players)}}},
      {"vintrel_players_online",
       "gauge",
       "Players online on this server; with scope=\"lobby\", on every server of the lobby.",
       {{{}, double(s.players)}, {R"({scope="lobby"})", double(s.lobbyPlayers)}}},
      {"vintrel_logins_total",
       "counter",
       "Logins since the start, by result: ok, refused, or throttled (the password queue was full).",
       {{R"({result="ok"})", double(s.loginsOk)},
        {R"({result="refused"})", double(s.loginsRefused)},
        {R"({result="throttled"})", double(s.loginsThrottled)}}},
      {"vintrel_messages_total",
       "counter",
       "Lobby messages since the start, by direction: in from clients, out to clients.",
       {{R"({direction="in"})", double(s.messagesIn)}, {R"({direction="out"})", double(s.messagesOut)}}},
      {"vintrel_hash_queue_depth", "gauge", "Password jobs queued or running.", {{{}, double(s.hashQueueDepth)}}},
      {"vintrel_bus_lag_seconds",
       "gauge",
       "How old the last message from another server was when this one handled it; 0 without other servers.",
       {{{}, s.busLagSeconds}}},
      {"vintrel_rooms", "gauge", "Rooms in the lobby, lasting and temporary.", {{{}, double(s.rooms)}}},
      {"vintrel_room_members",
       "gauge",
       "Players in rooms on this server, once per room; with scope=\"lobby\", on every server of the lobby.",
       {{{}, double(s.roomMembers)}, {R"({scope="lobby"})", double(s.lobbyRoomMembers)}}},
  };
  QByteArray out;
  for (const Family& f : families) {
    out += "# HELP " + f.name + ' ' + f.help + '\n';
    out += "# TYPE " + f.name + ' ' + f.type + '\n';
    for (const Sample& sample : f.samples) out += f.name + sample.labels + ' ' + number(sample.value) + '\n';
  }
  return out;
}

}  // namespace lobbyd
