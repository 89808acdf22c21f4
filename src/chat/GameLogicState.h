#pragma once

#include <QList>
#include <QString>

namespace modGameLogic {

// A line of the log that says a typed line was not sent.
struct UnsentLine {
  QString text;
  int colourIndex = -1;
};

struct State {
  // The line being interpreted; meaningless between two interpretations.
  QString ChatLine;
  // The log's "Not sent" lines since the last login: the user's own login
  // replaces the log (and may replace the lobby window), and carries them
  // into the new one, so nothing typed is lost.
  QList<UnsentLine> UnsentLines;
};

}  // namespace modGameLogic
