// Arbitrary client bytes to the real lobby server, on a connection that has
// not logged in or one that has, with the database up or down: every
// client message's handler, and the framing before them.
//
// Input layout: the first byte's bit 0 logs in first, bit 1 takes the
// database away; the rest is what the client sends.

#include "ServerDoor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
  const bool storeDown = (data[0] & 2) != 0;
  fuzz::Door().setStoreDown(storeDown);
  fuzz::Door().toLobby(bytes, QHostAddress(QHostAddress::LocalHost), (data[0] & 1) != 0 && !storeDown);
  fuzz::Door().setStoreDown(false);
  return 0;
}
