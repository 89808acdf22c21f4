/*
 * Parses a PROXY header from the bytes received so far and keeps no state, so the caller passes
 * the buffer from its start again whenever more has come. The first bytes decide the form, and
 * parseV1 or parseV2 then answers incomplete until the whole header is there. A length is given
 * only with a complete result, so until then there is nothing to skip.
 */
#include "server/net/ProxyHeader.h"

#include <QList>

#include <cstring>

namespace lobbyd {
namespace {

using Outcome = ProxyHeader::Outcome;

constexpr char kV1Start[] = "PROXY ";
constexpr qsizetype kV1Most = 107;
// The signature has a zero byte inside, so its size is a constant of its own: strlen would stop at
// 4.
constexpr char kV2Signature[] = "\r\n\r\n\0\r\nQUIT\n";
constexpr qsizetype kV2SignatureSize = 12;
constexpr qsizetype kV2Fixed = 16;

enum : quint8 { kLocal = 0x0, kProxy = 0x1 };
enum : quint8 { kUnspecified = 0x0, kInet = 0x1, kInet6 = 0x2, kUnix = 0x3 };
enum : quint8 { kStream = 0x1, kDatagram = 0x2 };

ProxyHeader invalid() { return {Outcome::Invalid, 0, std::nullopt, 0}; }
ProxyHeader incomplete() { return {}; }

// True while `bytes` could still become `form`.
bool startsLike(QByteArrayView bytes, QByteArrayView form) {
  // Only the shorter length is compared: "PRO" passes, and so does a header with more bytes behind
  // it.
  const qsizetype n = std::min(bytes.size(), form.size());
  return bytes.first(n) == form.first(n);
}

// Strict decimal: "0" passes, while "080", "+80" and an empty word do not. The limit of five
// digits keeps the int from overflowing.
std::optional<quint16> port(QByteArrayView digits) {
  if (digits.isEmpty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return std::nullopt;
  return quint16(value);
}

// Dotted quads only: QHostAddress also takes "1.2.3" and "0x7f.1".
bool isDottedQuad(QByteArrayView text) {
  int parts = 0, digits = 0;
  for (const char c : text) {
    if (c == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  // The last part needs a digit as well: "1.2.3." has three dots but ends with digits at 0.
  return parts == 3 && digits > 0;
}

std::optional<QHostAddress> address(QByteArrayView text, bool v6) {
  if (!v6 && !isDottedQuad(text)) return std::nullopt;
  if (v6 && !text.contains(':')) return std::nullopt;
  QHostAddress a;
  if (!a.setAddress(QString::fromLatin1(text))) return std::nullopt;
  const auto wanted = v6 ? QAbstractSocket::IPv6Protocol : QAbstractSocket::IPv4Protocol;
  if (a.protocol() != wanted) return std::nullopt;
  return a;
}

ProxyHeader parseV1(QByteArrayView bytes) {
  const qsizetype end = bytes.first(std::min(bytes.size(), kV1Most)).indexOf("\r\n");
  // A shorter buffer may still get its line end; with 107 bytes and no CRLF among them it is too
  // late.
  if (end < 0) return bytes.size() < kV1Most ? incomplete() : invalid();
  const QList<QByteArray> words = QByteArray(bytes.first(end).data(), end).split(' ');
  const qsizetype length = end + 2;
  // Tested before the word count, as anything may follow UNKNOWN.
  if (words.size() >= 2 && words[1] == "UNKNOWN") return {Outcome::Complete, length, std::nullopt, 0};
  if (words.size() != 6 || (words[1] != "TCP4" && words[1] != "TCP6")) return invalid();
  const bool v6 = words[1] == "TCP6";
  const std::optional<QHostAddress> source = address(words[2], v6);
  const std::optional<quint16> sourcePort = port(words[4]);
  // The destination must be well formed too, though it is not handed on.
  if (!source || !address(words[3], v6) || !sourcePort || !port(words[5])) return invalid();
  return {Outcome::Complete, length, source, *sourcePort};
}

quint16 bigEndian16(const uchar* p) { return quint16((p[0] << 8) | p[1]); }

ProxyHeader parseV2(QByteArrayView bytes) {
  if (bytes.size() < kV2Fixed) return incomplete();
  const auto* b = reinterpret_cast<const uchar*>(bytes.data());
  // Two fields share each byte: 0x21 is version 2 with command 1.
  const quint8 version = b[12] >> 4, command = b[12] & 0xF;
  const quint8 family = b[13] >> 4, transport = b[13] & 0xF;
  if (version != 2 || (command != kLocal && command != kProxy)) return invalid();
  if (family > kUnix || transport > kDatagram) return invalid();
  // The length field counts only what follows the fixed 16 bytes: a field of 12 makes 28 in all.
  const qsizetype length = kV2Fixed + bigEndian16(b + 14);
  if (bytes.size() < length) return incomplete();
  const ProxyHeader withoutAddress{Outcome::Complete, length, std::nullopt, 0};
  // LOCAL: the balancer speaking for itself, whatever the family says.
  if (command == kLocal || family == kUnspecified || family == kUnix) return withoutAddress;
  const uchar* block = b + kV2Fixed;
  const qsizetype blockSize = length - kV2Fixed;
  if (family == kInet) {
    // Two 4-byte addresses and two 2-byte ports, source first, hence its port at offset 8. A
    // longer block is fine: length already covers the rest.
    if (blockSize < 12) return invalid();
    quint32 ip = 0;
    for (int i = 0; i < 4; ++i) ip = (ip << 8) | block[i];
    return {Outcome::Complete, length, QHostAddress(ip), bigEndian16(block + 8)};
  }
  // The same layout with 16-byte addresses: 16 + 16 + 2 + 2, the source port at 32.
  if (blockSize < 36) return invalid();
  Q_IPV6ADDR ip;
  std::memcpy(&ip, block, 16);
  return {Outcome::Complete, length, QHostAddress(ip), bigEndian16(block + 32)};
}

}  // namespace

ProxyHeader ParseProxyHeader(QByteArrayView bytes) {
  const QByteArrayView v1(kV1Start, sizeof kV1Start - 1);
  const QByteArrayView v2(kV2Signature, kV2SignatureSize);
  if (bytes.isEmpty()) return incomplete();
  // The two forms differ in their first byte, so a single byte already rules one out.
  if (startsLike(bytes, v2)) return bytes.size() < kV2SignatureSize ? incomplete() : parseV2(bytes);
  if (startsLike(bytes, v1)) return bytes.size() < v1.size() ? incomplete() : parseV1(bytes);
  return invalid();
}

}  // namespace lobbyd
