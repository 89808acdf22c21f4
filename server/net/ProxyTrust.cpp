#include "server/net/ProxyTrust.h"

namespace lobbyd {

QHostAddress PlainAddress(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip) : address;
}

bool ProxyTrust::add(const QString& text) {
  const qsizetype slash = text.indexOf(u'/');
  QHostAddress address;
  if (!address.setAddress(slash < 0 ? text : text.first(slash))) return false;
  address = PlainAddress(address);
  const int most = address.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
  int bits = most;
  if (slash >= 0) {
    const QString digits = text.sliced(slash + 1);
    bool ok = !digits.isEmpty() && digits.size() <= 3;
    for (const QChar c : digits) ok = ok && c >= u'0' && c <= u'9';
    bits = ok ? digits.toInt() : -1;
    if (bits < 0 || bits > most) return false;
  }
  networks_.append({address, bits});
  return true;
}

bool ProxyTrust::trusts(const QHostAddress& peer) const {
  const QHostAddress plain = PlainAddress(peer);
  for (const auto& network : networks_) {
    if (plain.isInSubnet(network)) return true;
  }
  return false;
}

}  // namespace lobbyd
