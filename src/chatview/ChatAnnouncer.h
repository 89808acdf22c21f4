#pragma once

#include "chatview/AnnouncementPace.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class Alarm;
class Ticks;

namespace chatview {

// Tells assistive technology of each new line of a chat log, at the pace of
// AnnouncementPace, with "N more chat lines" for what a burst held back;
// what is said at once goes out a quarter of a second apart.
// The announcement is a notification object beside the log whose name is
// the last thing said; lines come from the place that adds them to the log
// (AnnounceLine), whatever widget shows the log. Off with the AnnounceChat
// preference.
class ChatAnnouncer final : public QWidget {
  Q_OBJECT
 public:
  // Lives beside `log`, in its parent; `ticks` outlives it.
  ChatAnnouncer(QWidget& log, Ticks& ticks, std::unique_ptr<Alarm> alarm);
  ~ChatAnnouncer() override;

  void Line(const QString& text);
  // What was said last.
  const QString& Said() const { return said_; }

 private:
  static constexpr std::uint32_t kGapMs = 250;

  void sayNext();
  void schedule();
  void tellHeldBack();
  void say(const QString& text);

  Ticks& ticks_;
  std::unique_ptr<Alarm> alarm_;
  AnnouncementPace pace_;
  QString said_;
  QStringList waiting_;   // to say, a gap apart
  bool lineDue_ = false;  // the alarm is set for the next of them
  bool spoken_ = false;
  std::uint32_t spokenAt_ = 0;
  bool summaryDue_ = false;
  std::uint32_t summaryAt_ = 0;
};

// Gives the announcer of `log`, if it has one, the line just added.
void AnnounceLine(QWidget& log, const QString& text);

}  // namespace chatview
