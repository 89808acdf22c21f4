#pragma once

#include "chatview/AnnouncementPace.h"

#include <QString>
#include <QWidget>

#include <memory>

class Alarm;
class Ticks;

namespace chatview {

// Tells assistive technology of each new line of a chat log, at the pace of
// AnnouncementPace, with "N more chat lines" for what a burst held back.
// The announcement is a notification object beside the log whose name is
// the last thing said; lines come from the place that adds them to the log
// (AnnounceLine), whatever widget shows the log. Off with the AnnounceChat
// preference.
class ChatAnnouncer final : public QWidget {
  Q_OBJECT
 public:
  // Lives beside `log`, in its parent; `ticks` outlives it.
  ChatAnnouncer(QWidget& log, Ticks& ticks, std::unique_ptr<Alarm> summary);
  ~ChatAnnouncer() override;

  void Line(const QString& text);
  // What was said last.
  const QString& Said() const { return said_; }

 private:
  void tellHeldBack();
  void say(const QString& text);

  Ticks& ticks_;
  std::unique_ptr<Alarm> summary_;
  AnnouncementPace pace_;
  QString said_;
  bool summaryDue_ = false;
};

// Gives the announcer of `log`, if it has one, the line just added.
void AnnounceLine(QWidget& log, const QString& text);

}  // namespace chatview
