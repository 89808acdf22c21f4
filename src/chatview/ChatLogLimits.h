#pragma once

#include <QString>
#include <QTime>

namespace chatview {

// The time of day as a chat line starts with it: "HH:MM ".
QString TimeStamp(QTime time);

}  // namespace chatview
