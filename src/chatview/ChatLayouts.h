#pragma once

#include "chatview/ChatLines.h"

#include <QFont>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

namespace chatview {

// The laid-out lines of the log, made only when a line is to be shown or
// pointed at, and kept for a few screens: a line scrolled back into view is
// not laid out again. Everything goes when the width, the font or the ground
// changes.
class ChatLayouts {
 public:
  explicit ChatLayouts(const ChatLines& lines) : lines_(lines) {}

  // The line laid out in the width, its colour runs and web addresses as formats.
  const QTextLayout& Layout(qsizetype line);
  int Height(qsizetype line) { return int(Layout(line).boundingRect().height()); }

  void SetLook(const QFont& font, int width);
  // How many layouts are kept before the least recently used go.
  void SetKept(int count) { kept_ = std::max(count, 16); }
  void Forget() { layouts_.clear(); }
  void Forget(qint64 lineId) { layouts_.erase(lineId); }

  // Every layout made so far, kept or since dropped.
  qint64 Made() const { return made_; }

 private:
  struct Entry {
    std::unique_ptr<QTextLayout> layout;
    quint64 used;
  };
  void dropLeastUsed();

  const ChatLines& lines_;
  std::unordered_map<qint64, Entry> layouts_;
  QFont font_;
  int width_ = 100;
  int kept_ = 256;
  quint64 clock_ = 0;
  qint64 made_ = 0;
};

}  // namespace chatview
