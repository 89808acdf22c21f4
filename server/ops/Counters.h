#pragma once

#include <QtGlobal>

#include <array>

namespace lobbyd {

// How logins ended since the server started: let in, refused (a wrong
// password, a ban, a full lobby, ...), or turned away before the password
// was looked at because the password queue was full.
struct LoginCounts {
  enum class Result { Ok, Refused, Throttled };
  quint64 ok = 0;
  quint64 refused = 0;
  quint64 throttled = 0;

  void count(Result result) { ++(result == Result::Ok ? ok : result == Result::Refused ? refused : throttled); }
};

// Connections turned away before any login, by why: the lobby full, too
// many waiting from one address, every guest place taken, or no TLS where
// it is required.
struct RefusalCounts {
  enum class Reason { Full, Address, Busy, TlsRequired };
  static constexpr std::array<const char*, 4> kLabels = {"full", "address", "busy", "tls_required"};
  std::array<quint64, 4> counts{};

  void count(Reason reason) { ++counts[std::size_t(reason)]; }
};

}  // namespace lobbyd
