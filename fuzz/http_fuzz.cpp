// Arbitrary bytes to the real server's health port: libmicrohttpd's reading
// of the request, and our paths and answers behind it.

#include "ServerDoor.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Door().toHealthPort(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
