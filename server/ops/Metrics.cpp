/*
 * Renders a snapshot as Prometheus text. MetricsText() first builds a table of families, then one
 * loop prints them in the table's order. Figures come only from the snapshot passed in, so calls
 * share no state. A process figure the system did not give becomes a family with no samples, which
 * the loop skips. A new metric needs a row in the table and no change to the loop.
 */
#include "server/ops/Metrics.h"

#include <QList>

namespace lobbyd {
namespace {

// One printed line of a family. The labels come ready formatted, braces and quotes included,
// because MetricsText() joins them to the name as they stand.
struct Sample {
  QByteArray labels;  // `{name="value"}` or empty
  // Counters arrive as quint64. A double holds every whole number up to 2^53 (9007199254740992); a
  // larger count may be rounded.
  double value;
};

// The samples share one HELP and one TYPE line and the same name, so within a family their labels
// must differ.
struct Family {
  QByteArray name;
  QByteArray type;
  QByteArray help;
  QList<Sample> samples;
};

// The cast to qint64 drops the fraction, so only a whole value equals itself after it: 3.0 prints
// as 3, while 2.5 is compared with 2 and goes on to the last line.
QByteArray number(double value) {
  // Counters and gauges of whole things print without a fraction.
  if (value == double(qint64(value))) return QByteArray::number(qint64(value));
  // Seventeen significant digits let a reader get the same double back: 0.5 prints as 0.5, but 0.1
  // as 0.10000000000000001.
  return QByteArray::number(value, 'g', 17);
}

// Each reason gets a sample even at zero, so its series exists before the first refusal. The index
// ties counts to kLabels, and count() uses the Reason's value as that index, so the enum and the
// labels must keep one order: counts[1] is "address".
QList<Sample> refusals(const RefusalCounts& refused) {
  QList<Sample> samples;
  for (std::size_t i = 0; i < refused.counts.size(); ++i)
    samples.append({"{reason=\"" + QByteArray(RefusalCounts::kLabels[i]) + "\"}", double(refused.counts[i])});
  return samples;
}

// A figure the system did not give is left out, not shown as a value.
QList<Sample> known(double value) { return value < 0 ? QList<Sample>() : QList<Sample>{{{}, value}}; }

}  // namespace

QByteArray MetricsText(const MetricsSnapshot& s) {
  // The cast to double turns the flags draining and storeUp into 1 or 0.
  const Family families[] = {
      {"vintrel_connections",
       "gauge",
       "Open connections, by state: guest (not logged in) or player.",
       {{R"({state="guest"})", double(s.guests)}, {R"({state="player"})", double(s.players)}}},
      {"vintrel_players_online",
       "gauge",
       "Players online: on this server (scope=\"server\") or on every server of the lobby (scope=\"lobby\").",
       {{R"({scope="server"})", double(s.players)}, {R"({scope="lobby"})", double(s.lobbyPlayers)}}},
      {"vintrel_connections_refused_total", "counter",
       "Connections turned away before a login, by reason: full (the connection limit), address (too many waiting"
       " from one address), busy (every guest place taken), tls_required (a plain client where TLS is required).",
       refusals(s.refused)},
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
       "Players in rooms, once per room they are in, by scope: on this server, or on every server of the lobby.",
       {{R"({scope="server"})", double(s.roomMembers)}, {R"({scope="lobby"})", double(s.lobbyRoomMembers)}}},
      {"vintrel_draining", "gauge", "1 while the server drains before it stops.", {{{}, double(s.draining)}}},
      {"vintrel_store_up", "gauge", "1 while the database answers.", {{{}, double(s.storeUp)}}},
      {"vintrel_lines_undelivered_total",
       "counter",
       "Chat lines and messages that could not go to the rest of the lobby (the bus was unreachable).",
       {{{}, double(s.linesUndelivered)}}},
      {"vintrel_bytes_total",
       "counter",
       "Bytes of lobby messages, by direction: in from clients, out to clients.",
       {{R"({direction="in"})", double(s.bytesIn)}, {R"({direction="out"})", double(s.bytesOut)}}},
      {"vintrel_build_info",
       "gauge",
       "Always 1; the server's version as a label.",
       {{R"({version=")" + s.version + R"("})", 1}}},
      {"process_cpu_seconds_total", "counter", "User and system CPU time spent, in seconds.",
       known(s.process.cpuSeconds)},
      {"process_resident_memory_bytes", "gauge", "Resident memory size in bytes.", known(s.process.residentBytes)},
      {"process_virtual_memory_bytes", "gauge", "Virtual memory size in bytes.", known(s.process.virtualBytes)},
      {"process_start_time_seconds", "gauge", "Start time of the process since the Unix epoch, in seconds.",
       known(s.process.startTimeSeconds)},
      {"process_open_fds", "gauge", "Open file descriptors.", known(s.process.openDescriptors)},
      {"process_max_fds", "gauge", "The open file descriptor limit.", known(s.process.maxDescriptors)},
  };
  QByteArray out;
  for (const Family& f : families) {
    // HELP and TYPE are left out along with the samples: when openDescriptors is -1,
    // process_open_fds does not appear at all.
    if (f.samples.isEmpty()) continue;
    out += "# HELP " + f.name + ' ' + f.help + '\n';
    out += "# TYPE " + f.name + ' ' + f.type + '\n';
    // With 3 guests the first sample reads vintrel_connections{state="guest"} 3. The last line
    // ends in a line feed too, as the format requires.
    for (const Sample& sample : f.samples) out += f.name + sample.labels + ' ' + number(sample.value) + '\n';
  }
  return out;
}

}  // namespace lobbyd
