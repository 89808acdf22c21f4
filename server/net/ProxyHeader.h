#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <optional>

namespace lobbyd {

// The header a TCP balancer writes before the client's own bytes (HAProxy's
// send-proxy and send-proxy-v2) to name the client it relays. Wire forms:
//   v1: "PROXY TCP4|TCP6 SRC DST SPORT DPORT\r\n" or "PROXY UNKNOWN ...\r\n",
//       at most 107 bytes;
//   v2: the 12-byte signature, version/command, family/transport, a 16-bit
//       big-endian length, then that many bytes: the addresses and TLVs.
struct ProxyHeader {
  enum class Outcome {
    Incomplete,  // a prefix of a header: wait for more
    Invalid,     // not a header, or a malformed one
    Complete,
  };
  Outcome outcome = Outcome::Incomplete;
  qsizetype length = 0;  // bytes the header takes, when complete
  // The client's address and port; none for LOCAL (the balancer's own
  // check), UNKNOWN and families without an IP address: the connection's
  // own address stands.
  std::optional<QHostAddress> source;
  quint16 sourcePort = 0;
};

// Reads a header at the start of `bytes`; what follows it is not looked at.
ProxyHeader ParseProxyHeader(QByteArrayView bytes);

}  // namespace lobbyd
