#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace chatview {

// Tab completion of a player's name: the word before the caret is replaced
// by the first name that starts with it (without regard to case); Tab again,
// with nothing else typed between, replaces it by the next such name, and
// after the last comes the first again.
class NameCompletion {
 public:
  struct Edit {
    QString text;
    int caret;
    friend bool operator==(const Edit&, const Edit&) = default;
  };

  // None when no name fits; the box is then left as it is.
  std::optional<Edit> Complete(const QString& text, int caret, const QStringList& names);

 private:
  struct Cycle {
    Edit shown;  // what the last completion left in the box
    qsizetype wordStart;
    QStringList matches;
    qsizetype index;
  };
  std::optional<Cycle> cycle_;
};

}  // namespace chatview
