// Arbitrary bytes to the real server's health port: libmicrohttpd's reading
// of the request, and our paths and answers behind it.

#include "ServerDoor.h"

#include <cstddef>
#include <cstdint>

namespace {
// Never destroyed, as the application it runs in: torn down after Qt's own
// statics at exit, the database driver crashes.
fuzz::ServerDoor* door = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartServerRun(argc, argv);
  door = new fuzz::ServerDoor;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  door->toHealthPort(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
