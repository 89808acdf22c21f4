#include "chatview/ChatAnnouncer.h"

#include "platform/Alarm.h"
#include "platform/Preferences.h"
#include "platform/Ticks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>

namespace chatview {

namespace {

constexpr char kAnnouncerProperty[] = "vintrelAnnouncer";

// A notification, named by what it says: screen readers speak such an
// object when it appears or its name changes.
class AccessibleAnnouncement final : public QAccessibleWidget {
 public:
  explicit AccessibleAnnouncement(ChatAnnouncer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return static_cast<const ChatAnnouncer*>(widget())->Said();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* announcementFactory(const QString& className, QObject* object) {
  if (className == u"chatview::ChatAnnouncer" && object && object->isWidgetType())
    return new AccessibleAnnouncement(static_cast<ChatAnnouncer*>(object));
  return nullptr;
}

QString heldBackText(int lines) {
  return lines == 1 ? QStringLiteral("1 more chat line") : QStringLiteral("%1 more chat lines").arg(lines);
}

}  // namespace

ChatAnnouncer::ChatAnnouncer(QWidget& log, Ticks& ticks, std::unique_ptr<Alarm> alarm)
    : QWidget(log.parentWidget()), ticks_(ticks), alarm_(std::move(alarm)) {
  static const bool installed = (QAccessible::installFactory(&announcementFactory), true);
  Q_UNUSED(installed);
  setObjectName(QStringLiteral("announcement"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(log.x(), log.y(), 0, 0);  // nothing to see: it speaks
  // A reader speaks a notification as it appears: shown empty, it would
  // say a bare "notification". It shows with the first thing it says.
  hide();
  log.setProperty(kAnnouncerProperty, QVariant::fromValue(QPointer<QObject>(this)));
}

ChatAnnouncer::~ChatAnnouncer() = default;

// Said one by one, a moment apart: a reader reads the object's name when
// it comes to each change, and lines said at once would all read as the last.
void ChatAnnouncer::Line(const QString& text) {
  const std::uint32_t now = ticks_.Now();
  if (pace_.Offer(now)) {
    if (Preferences::Read(Preferences::Flag::AnnounceChat)) waiting_.append(text);
  } else if (!summaryDue_) {
    summaryDue_ = true;
    summaryAt_ = now + std::uint32_t(pace_.SummaryDueIn(now));
  }
  if (!lineDue_ && (!spoken_ || now - spokenAt_ >= kGapMs)) return sayNext();
  schedule();
}

void ChatAnnouncer::sayNext() {
  lineDue_ = false;
  if (waiting_.isEmpty()) return schedule();
  say(waiting_.takeFirst());
  spoken_ = true;
  spokenAt_ = ticks_.Now();
  schedule();
}

// The next line a gap after the last; the count when the pace's second ends.
void ChatAnnouncer::schedule() {
  if (!alarm_) {
    while (!waiting_.isEmpty()) say(waiting_.takeFirst());
    return;
  }
  if (!waiting_.isEmpty()) {
    if (lineDue_) return;
    lineDue_ = true;
    const std::uint32_t passed = ticks_.Now() - spokenAt_;
    return alarm_->Set(passed >= kGapMs ? 0 : int(kGapMs - passed), [this] { sayNext(); });
  }
  if (summaryDue_) {
    const auto left = std::int32_t(summaryAt_ - ticks_.Now());
    alarm_->Set(std::max(0, int(left)), [this] { tellHeldBack(); });
  }
}

void ChatAnnouncer::tellHeldBack() {
  summaryDue_ = false;
  if (const int lines = pace_.TakeHeldBack(); lines > 0) waiting_.append(heldBackText(lines));
  sayNext();
}

// The choice is read only for what the pace lets through, never for each
// line of a flood.
void ChatAnnouncer::say(const QString& text) {
  if (!Preferences::Read(Preferences::Flag::AnnounceChat)) return;
  said_ = text;
  if (isHidden()) show();
  QAccessibleEvent named(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void AnnounceLine(QWidget& log, const QString& text) {
  const auto announcer = log.property(kAnnouncerProperty).value<QPointer<QObject>>();
  if (auto* target = qobject_cast<ChatAnnouncer*>(announcer.data())) target->Line(text);
}

}  // namespace chatview
