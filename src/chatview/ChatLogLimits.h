#pragma once

#include <QString>
#include <QTime>

class QPlainTextEdit;

namespace chatview {

// The time of day as a chat line starts with it: "HH:MM ".
QString TimeStamp(QTime time);

// From now on the log keeps its newest `lines` lines, dropping the oldest as
// new ones come; 0 keeps every line.
void KeepLines(QPlainTextEdit& log, int lines);

}  // namespace chatview
