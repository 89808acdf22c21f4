#pragma once

#include "platform/Alarm.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/LinkOpener.h"
#include "platform/Notifier.h"
#include "platform/ProgramEnd.h"
#include "platform/Ticks.h"
#include "platform/Yield.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// A tick counter that a test sets, and that moves on by `step` at each read.
class FakeTicks final : public Ticks {
 public:
  std::uint32_t now = 0;
  std::uint32_t step = 0;
  int reads = 0;
  std::uint32_t Now() override {
    ++reads;
    const std::uint32_t value = now;
    now += step;
    return value;
  }
};

// Records every box and answers from a script (OK for OK boxes; an empty
// script answers Yes/No boxes with No). While "open" it lets the event loop
// run, as a real modal box does, so handlers can nest inside it.
class ScriptedDialogs final : public Dialogs {
 public:
  struct Box {
    QString text;
    Buttons buttons;
    QString title;
  };
  QList<Box> boxes;
  std::deque<int> answers;
  int eventPassesWhileOpen = 3;
  // Runs as each box opens, after it is recorded: what the user would see
  // behind it, or a tick that falls due while it is open.
  std::function<void(const Box&)> onOpen;

 protected:
  int show(const QString& text, Buttons buttons, const QString& title) override {
    boxes.append({text, buttons, title});
    if (onOpen) onOpen(boxes.last());
    for (int i = 0; i < eventPassesWhileOpen; ++i) Yield();
    if (buttons == Buttons::Ok) return kOk;
    if (answers.empty()) return kNo;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RecordingEnd final : public ProgramEnd {
 public:
  int calls = 0;
  void EndProgram() override { ++calls; }
};

// A clock that shows what the test sets.
class FakeClock final : public Clock {
 public:
  QTime now{12, 0};
  QTime TimeOfDay() override { return now; }
};

// Records every address it is asked to open; opens nothing, and says it
// did unless told there is no browser. With `answerLater`, the outcome waits
// in `pending` until the test calls it, as an opener that fails after it
// started does.
class RecordingLinks final : public LinkOpener {
 public:
  QList<QUrl> opened;
  bool browserStarts = true;
  bool answerLater = false;
  QList<Outcome> pending;
  void Open(const QUrl& address, Outcome outcome) override {
    opened.append(address);
    if (answerLater)
      pending.append(std::move(outcome));
    else if (outcome)
      outcome(browserStarts);
  }
};

// Records every notification.
class RecordingNotifier final : public Notifier {
 public:
  struct Note {
    const QWidget* window;
    QString title;
    QString body;
    QString tag;
  };
  QList<Note> notes;
  void Notify(QWidget& window, const QString& title, const QString& body, const QString& tag) override {
    notes.append({&window, title, body, tag});
  }
};

// An alarm that goes off only when the test rings it.
class FakeAlarm final : public Alarm {
 public:
  int delay = -1;  // the delay last set; -1 while nothing is due
  void Set(int milliseconds, std::function<void()> due) override {
    delay = milliseconds;
    due_ = std::move(due);
  }
  void Cancel() override {
    delay = -1;
    due_ = {};
  }
  // As the delay passing would: what is due runs, and may set the alarm again.
  void Ring() {
    delay = -1;
    if (auto due = std::exchange(due_, {})) due();
  }

 private:
  std::function<void()> due_;
};
