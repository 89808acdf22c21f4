#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace chatview {

// The lines sent in this run, newest last, and a walk through them: Up goes
// to older lines, Down back to newer ones and at last to what was being
// typed before the walk began.
class SentLines {
 public:
  static constexpr qsizetype kKept = 100;

  // A line was sent; the walk starts again from the newest.
  void Add(const QString& line);
  // The line to show for Up, given what the box holds; none at the oldest.
  std::optional<QString> Older(const QString& typed);
  // The line to show for Down; none when not walking.
  std::optional<QString> Newer();

  const QStringList& Lines() const { return lines_; }

 private:
  QStringList lines_;
  qsizetype at_ = -1;  // the line shown, or -1: not walking
  QString draft_;
};

}  // namespace chatview
