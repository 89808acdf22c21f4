#pragma once

#include "chatview/NameCompletion.h"
#include "chatview/SentLines.h"

#include <QObject>

#include <functional>

class QLineEdit;

namespace chatview {

// What a key pressed in the input box does.
enum class KeyAction { Pass, Send, Hint, Older, Newer, Complete };

// The input box's choices from the user's preferences.
struct InputChoices {
  bool enterSends = false;
  bool recallAndComplete = false;
};

// Enter and keypad Enter send when the user chose so, and otherwise ask for
// the hint where that choice is (the filter gives it once a run); Up, Down
// and Tab recall and complete when chosen. Everything else, and any key with
// Ctrl or Alt, keeps its usual meaning.
KeyAction ActionFor(int key, Qt::KeyboardModifiers modifiers, InputChoices choices);

// What the input box remembers for the whole run, beyond one lobby window.
struct InputMemory {
  SentLines sent;
  bool hintShown = false;
};

// The input box's keys, as ActionFor says.
class InputKeys final : public QObject {
 public:
  struct Hooks {
    std::function<InputChoices()> choices;  // read at each key: the preferences are never cached
    std::function<void()> send;
    std::function<void()> hint;
    std::function<QStringList()> names;
  };
  InputKeys(QLineEdit& box, InputMemory& memory, Hooks hooks);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(const QString& text, int caret);

  QLineEdit& box_;
  InputMemory& memory_;
  Hooks hooks_;
  NameCompletion completion_;
};

}  // namespace chatview
