/*
 * Formats a time of day: 9:05 gives "09:05 ".
 */
#include "chatview/ChatLogLimits.h"

namespace chatview {

QString TimeStamp(QTime time) { return time.toString(QStringLiteral("HH:mm ")); }

}  // namespace chatview
