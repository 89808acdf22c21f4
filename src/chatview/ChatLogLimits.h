#pragma once

#include <QString>
#include <QTime>

class QPlainTextEdit;

namespace chatview {

// The time of day as a chat line starts with it: "HH:MM ".
QString TimeStamp(QTime time);

// From now on the log keeps its newest `lines` lines, dropping the oldest at
// once and then whenever DropOldestLines is called; 0 keeps every line.
void KeepLines(QPlainTextEdit& log, int lines);

// Drops the lines past what the log keeps, oldest first, in one removal;
// returns how many went. Called once per burst of new lines: the text
// document's own block limit trims at every edit and, measured, makes a long
// flood three times slower and keeps far more memory.
int DropOldestLines(QPlainTextEdit& log);

}  // namespace chatview
