// Arbitrary text as a bus notification from another server: decoded, and
// what decodes is encoded and decoded again. Past one round (which may mend
// text no encoder writes, such as a lone surrogate), a round trip changes
// nothing.

#include "server/cluster/BusCodec.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::optional<lobbyd::SentBusMessage> RoundTrip(const lobbyd::SentBusMessage& sent) {
  return lobbyd::DecodeBusMessage(lobbyd::EncodeBusMessage(sent.sender, sent.sequence, sent.message, sent.sentAtMs));
}

bool Same(const lobbyd::SentBusMessage& a, const lobbyd::SentBusMessage& b) {
  return a.sender == b.sender && a.sequence == b.sequence && a.message == b.message &&
         (a.sentAtMs == b.sentAtMs || (a.sentAtMs <= 0 && b.sentAtMs <= 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<lobbyd::SentBusMessage> first = lobbyd::DecodeBusMessage(text);
  if (!first) return 0;
  const std::optional<lobbyd::SentBusMessage> second = RoundTrip(*first);
  if (!second) {
    fprintf(stderr, "a decoded message does not decode once encoded\n");
    abort();
  }
  const std::optional<lobbyd::SentBusMessage> third = RoundTrip(*second);
  if (!third || !Same(*second, *third)) {
    fprintf(stderr, "a round trip changed a message\n");
    abort();
  }
  return 0;
}
