#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Dates as the user's locale writes them.
namespace Dates {

// Today's date, no time of day, in the user's short date format.
QString TodayText();

// The strict reading of a date: the user's short format (with or without a
// time of day), ISO 8601, and a few common numeric forms. Empty when the
// text is none of them.
std::optional<QDateTime> StrictDate(QStringView text);

// The short date, followed by the time of day when the value has one.
QString DefaultText(const QDateTime& value);

}  // namespace Dates
