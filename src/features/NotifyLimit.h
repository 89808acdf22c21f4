#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class Alarm;
class Ticks;

namespace features {

// Why the user is told: a private message, or a line that names them.
enum class NotifyReason { Private, Named };

// One desktop notification. Notifications with the same tag take each
// other's place on the desktop, so a sender's count updates one bubble.
struct Notification {
  QString title;
  QString body;
  QString tag;
  friend bool operator==(const Notification&, const Notification&) = default;
};

// Keeps desktop notifications in proportion to the messages behind them:
// at most one per sender per ten seconds and three in all. What is held back
// is shown once the limits allow it, as a count in place of that sender's
// last notification ("3 new private messages from alice"); when only the
// last of the three is left and several senders wait, one notification
// counts them all. A body is at most kLongestBody characters of one line.
class NotifyLimit {
 public:
  static constexpr std::uint32_t kWindowMs = 10000;
  static constexpr int kMostInWindow = 3;
  static constexpr qsizetype kLongestBody = 200;

  using Show = std::function<void(const Notification&)>;
  NotifyLimit(Ticks& ticks, std::unique_ptr<Alarm> alarm, Show show);
  ~NotifyLimit();

  void Offer(NotifyReason reason, const QString& sender, const QString& line);
  // The user has looked at the lobby: what was counted is seen.
  void Seen();

  // Who sent a chat line, as the line shows it: the word before "whispers:",
  // "broadcasts:" or the first ":", else the first word.
  static QString SenderOf(const QString& line);

 private:
  struct Sender {
    NotifyReason reason;
    QString name;
    QString lastLine;
    int count = 0;    // messages since this sender's notification began
    int waiting = 0;  // of those, not shown yet
    bool shown = false;
    std::uint32_t shownAt = 0;
  };
  void pump();
  void show(Sender& sender, std::uint32_t now);
  void showTogether(std::uint32_t now);
  bool mayShow(const Sender& sender, std::uint32_t now) const;
  void wakeLater(std::uint32_t now);

  Ticks& ticks_;
  std::unique_ptr<Alarm> alarm_;
  Show show_;
  QList<Sender> senders_;            // in the order they first wrote
  std::deque<std::uint32_t> shows_;  // when the notifications of the last window went out
};

}  // namespace features
