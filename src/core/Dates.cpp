/*
 * Turns typed text into a date and dates back into text, using the system locale. StrictDate tries
 * the locale's own short forms first and then falls back to a fixed list, so the locale decides
 * any text that both could read.
 */
#include "Dates.h"

#include <QLocale>

#include <array>

namespace {

QDateTime tryFormats(const QString& text, const QLocale& locale) {
  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  for (const QString& format : {QString(shortDate + u' ' + longTime), QString(shortDate + u' ' + shortTime)}) {
    const QDateTime dt = locale.toDateTime(text, format);
    if (dt.isValid()) return dt;
  }
  const QDate date = locale.toDate(text, shortDate);
  // The first moment of the day rather than 00:00, which some time zones skip when clocks change.
  if (date.isValid()) return date.startOfDay();
  return {};
}

QDateTime tryFixedForms(const QString& text) {
  static const std::array<QString, 4> dateTimeForms = {
      QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
      QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm")};
  static const std::array<QString, 4> dateForms = {
      QStringLiteral("yyyy-MM-dd"), QStringLiteral("M/d/yyyy"), QStringLiteral("d.M.yyyy"),
      QStringLiteral("yyyy/M/d")};
  QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
  // The ISO reading counts only when a "T" is present; text such as "2024-05-01 10:30" goes on to
  // the listed forms.
  if (iso.isValid() && text.contains(u'T')) return iso;
  for (const QString& form : dateTimeForms) {
    const QDateTime dt = QDateTime::fromString(text, form);
    if (dt.isValid()) return dt;
  }
  // Month comes first with slashes and day first with dots: "3/4/2024" and "4.3.2024" are both 4
  // March.
  for (const QString& form : dateForms) {
    const QDate d = QDate::fromString(text, form);
    if (d.isValid()) return d.startOfDay();
  }
  return {};
}

}  // namespace

namespace Dates {

QString TodayText() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }

std::optional<QDateTime> StrictDate(QStringView text) {
  const QString t = text.trimmed().toString();
  if (t.isEmpty()) return std::nullopt;
  QDateTime dt = tryFormats(t, QLocale::system());
  if (!dt.isValid()) dt = tryFixedForms(t);
  if (!dt.isValid()) return std::nullopt;
  return dt;
}

QString DefaultText(const QDateTime& value) {
  const QLocale locale = QLocale::system();
  const QString date = locale.toString(value.date(), QLocale::ShortFormat);
  // Midnight stands for no time of day, so a value of exactly 00:00 is written as its date alone.
  if (!value.time().isValid() || value.time() == QTime(0, 0)) return date;
  return date + u' ' + locale.toString(value.time(), QLocale::LongFormat);
}

}  // namespace Dates
