// Arbitrary first bytes of a connection to the real lobby server, which
// serves TLS and plain text on one port: the sniff of a TLS handshake, the
// handshake itself, and, from the trusted balancer's address, the PROXY
// header read before them.
//
// Input layout: the first byte's bit 0 comes from the balancer; the rest is
// what the connection sends.

#include "ServerDoor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
  const QHostAddress from = (data[0] & 1) != 0 ? fuzz::ServerDoor::Balancer() : QHostAddress(QHostAddress::LocalHost);
  fuzz::Door().toLobby(bytes, from, false);
  return 0;
}
