#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

namespace lobbyd {

// The balancers whose connections start with a PROXY header: addresses and
// networks. Empty (the default): no connection is read for one.
class ProxyTrust {
 public:
  // "ADDR" or "ADDR/BITS"; false when it is neither.
  bool add(const QString& text);
  bool empty() const { return networks_.isEmpty(); }
  // An IPv4 peer seen through a dual-stack socket counts as its IPv4 self.
  bool trusts(const QHostAddress& peer) const;

 private:
  QList<QPair<QHostAddress, int>> networks_;
};

// The address as the per-address rules and the log know it: IPv4 when it is
// an IPv4-mapped IPv6 address.
QHostAddress PlainAddress(const QHostAddress& address);

}  // namespace lobbyd
