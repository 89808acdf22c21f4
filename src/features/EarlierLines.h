#pragma once

#include "lobby/ChatColours.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace features {

// The lines the lobby kept, each shown once. A login of the user's own
// shows the last lines of the lobby (and of each room on joining) under
// "Earlier messages:". A login the program made by itself keeps the log as
// it was: the block the server sends on its own is set aside, and the lines
// after the last id seen are asked for and shown under "While you were
// away:", page after page, so the gap fills in order and nothing twice.
class EarlierLines {
 public:
  // The most lines one answer holds: a full answer may have more behind it.
  static constexpr int kMostPerAnswer = 200;
  static constexpr int kMutedColour = lobby::colour::kGrey;

  struct Output {
    // A line of the room's log (the lobby's own for the empty room) in a
    // colour; with `at`, shown with that time instead of the current one.
    std::function<void(const QString& room, const QString& text, int colour, const QDateTime& at)> show;
    // Asks the server for the room's lines after the id.
    std::function<void(const QString& room, std::int64_t afterId)> ask;
  };
  explicit EarlierLines(Output output) : out_(std::move(output)) {}

  // A login was confirmed; `byItself` when the program made it (logging in
  // again after a loss or a restart), not the user.
  void LoggedIn(bool byItself);
  // The room's live line, when it came with its id.
  void Seen(const QString& room, std::int64_t id);
  // The client has joined the room (the lobby's own chat needs none):
  // `again` when the program rejoins it after logging in by itself, so its
  // log is the one it had.
  void Joined(const QString& room, bool again);
  // One line of a block, and the block's end.
  void Line(const QString& room, std::int64_t id, const QDateTime& at, const QString& text, int colour);
  void End(const QString& room, std::int64_t lastId);
  // The last id known for the room; 0 when none.
  std::int64_t LastId(const QString& room) const { return rooms_.value(key(room)).lastId; }

 private:
  struct KeptLine {
    std::int64_t id;
    QDateTime at;
    QString text;
    int colour;
  };
  // What comes next for a room: the server's own block, to show or to set
  // aside, or the answer to our own question.
  enum class Next { Show, SetAside, Answer };
  struct Room {
    std::int64_t lastId = 0;  // the newest line of the log, or up to where the gap is filled
    Next next = Next::Show;
    bool headed = false;  // the answer's heading is there
    QList<KeptLine> block;
    // Live lines that came while the gap was being filled: the answer
    // stops where they begin.
    std::int64_t liveFrom = 0;
    std::int64_t liveTo = 0;
  };

  static QString key(const QString& room) { return room.toLower(); }
  // Shows the block's lines after the last id, under the heading; true when
  // it reached the live lines.
  bool showBlock(const QString& room, Room& r, const QString& heading);
  static void caughtUp(Room& r);

  Output out_;
  QHash<QString, Room> rooms_;
};

}  // namespace features
