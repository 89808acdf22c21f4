#include "features/NotifyLimit.h"

#include "core/Texts.h"
#include "platform/Alarm.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <limits>

namespace features {

namespace {

QString titleFor(NotifyReason reason) {
  return reason == NotifyReason::Private ? QStringLiteral("Private message")
                                         : QStringLiteral("You were named in the lobby");
}

QString countFor(NotifyReason reason, int count, const QString& sender) {
  return (reason == NotifyReason::Private ? QStringLiteral("%1 new private messages from %2")
                                          : QStringLiteral("%1 new lines naming you from %2"))
      .arg(count)
      .arg(sender);
}

QString tagFor(NotifyReason reason, const QString& sender) {
  return (reason == NotifyReason::Private ? QStringLiteral("private:") : QStringLiteral("named:")) + sender;
}

// Has no "private:" or "named:" in front, so this bubble never replaces a single sender's.
const QString kTogetherTag = QStringLiteral("together");

}  // namespace

NotifyLimit::NotifyLimit(Ticks& ticks, std::unique_ptr<Alarm> alarm, Show show)
    : ticks_(ticks), alarm_(std::move(alarm)), show_(std::move(show)) {}

// The alarm's callback holds a pointer to this object and must not run after it is gone.
NotifyLimit::~NotifyLimit() { alarm_->Cancel(); }

QString NotifyLimit::SenderOf(const QString& line) {
  // "alice whispers: hi" gives "alice whispers" here and "alice" after the loop. Without a colon
  // the head is empty, and the first word, or a line of one word, is taken instead.
  QStringView head = QStringView(line).left(line.indexOf(u':') < 0 ? 0 : line.indexOf(u':'));
  for (QStringView verb : {u" whispers", u" broadcasts"})
    if (head.endsWith(verb)) head.chop(verb.size());
  if (head.isEmpty()) head = QStringView(line).left(std::max<qsizetype>(0, line.indexOf(u' ')));
  if (head.isEmpty()) head = line;
  // Trimmed before the last word is taken: a space left at the end would make that word empty.
  const QString plain = Texts::Trimmed(Texts::ControlsAsSpaces(head.toString()));
  return plain.mid(plain.lastIndexOf(u' ') + 1).left(40);
}

void NotifyLimit::Offer(NotifyReason reason, const QString& sender, const QString& line) {
  // Reason and name together form the key, matching the tags: a player who whispers and also names
  // the user has two entries.
  auto it = std::find_if(senders_.begin(), senders_.end(),
                         [&](const Sender& s) { return s.reason == reason && s.name == sender; });
  if (it == senders_.end()) it = senders_.insert(senders_.end(), Sender{reason, sender, {}});
  it->lastLine = line;
  ++it->count;
  ++it->waiting;
  pump();
}

void NotifyLimit::Seen() {
  // shows_ is kept, so notifications already sent still count towards the three.
  alarm_->Cancel();
  senders_.clear();
}

bool NotifyLimit::mayShow(const Sender& sender, std::uint32_t now) const {
  // Unsigned subtraction stays right when the tick counter wraps: shown at 4294967000 and asked at
  // 704 gives 1000 ms.
  return !sender.shown || now - sender.shownAt >= kWindowMs;
}

void NotifyLimit::pump() {
  const std::uint32_t now = ticks_.Now();
  while (!shows_.empty() && now - shows_.front() >= kWindowMs) shows_.pop_front();
  for (Sender& sender : senders_) {
    if (int(shows_.size()) >= kMostInWindow) break;
    if (sender.waiting == 0 || !mayShow(sender, now)) continue;
    const auto othersWaiting = std::count_if(senders_.begin(), senders_.end(), [&](const Sender& s) {
      return &s != &sender && s.waiting > 0;
    });
    // Two are out and one place is left: if someone else waits too, it goes to a joint count,
    // since the others would find no room.
    if (int(shows_.size()) == kMostInWindow - 1 && othersWaiting > 0) {
      showTogether(now);
      break;
    }
    show(sender, now);
  }
  wakeLater(now);
}

void NotifyLimit::show(Sender& sender, std::uint32_t now) {
  const QString body = sender.count == 1 ? Texts::ControlsAsSpaces(sender.lastLine.left(kLongestBody))
                                         : countFor(sender.reason, sender.count, sender.name);
  sender.waiting = 0;
  sender.shown = true;
  sender.shownAt = now;
  shows_.push_back(now);
  show_({titleFor(sender.reason), body, tagFor(sender.reason, sender.name)});
}

// The last notification the window allows speaks for everyone still waiting.
void NotifyLimit::showTogether(std::uint32_t now) {
  int messages = 0, people = 0;
  bool allPrivate = true;
  for (Sender& sender : senders_) {
    if (sender.waiting == 0) continue;
    messages += sender.waiting;
    ++people;
    allPrivate = allPrivate && sender.reason == NotifyReason::Private;
    sender.waiting = 0;
    sender.shown = true;
    sender.shownAt = now;
  }
  shows_.push_back(now);
  show_({allPrivate ? titleFor(NotifyReason::Private) : QStringLiteral("New messages in the lobby"),
         QStringLiteral("%1 new messages from %2 players").arg(messages).arg(people), kTogetherTag});
}

// Woken when the first held message may go out.
void NotifyLimit::wakeLater(std::uint32_t now) {
  std::uint32_t soonest = std::numeric_limits<std::uint32_t>::max();
  // pump has just dropped expired times, so the oldest is less than kWindowMs old and the
  // subtraction cannot wrap below zero.
  const std::uint32_t roomIn =
      int(shows_.size()) >= kMostInWindow ? kWindowMs - (now - shows_.front()) : 0;
  for (const Sender& sender : senders_) {
    if (sender.waiting == 0) continue;
    const std::uint32_t senderIn = mayShow(sender, now) ? 0 : kWindowMs - (now - sender.shownAt);
    // Both limits must have passed, hence the larger wait: room in 6000 ms and the sender free in
    // 9000 ms means 9000. The smallest such wait over all senders sets the alarm.
    soonest = std::min(soonest, std::max(roomIn, senderIn));
  }
  // The starting value is still there, so nobody is waiting and no alarm is needed.
  if (soonest == std::numeric_limits<std::uint32_t>::max()) return alarm_->Cancel();
  alarm_->Set(int(std::max<std::uint32_t>(soonest, 1)), [this] { pump(); });
}

}  // namespace features
