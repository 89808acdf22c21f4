#pragma once

#include <QtGlobal>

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

}  // namespace lobbyd
