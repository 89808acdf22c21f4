#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

// The media control command strings of the background music:
//   close all
//   open "<path>" type sequencer alias background
//   play background notify        (notify: the window told when the track ends)
// A command that is unknown or fails does nothing and reports nothing.
class MediaControl {
 public:
  virtual ~MediaControl() = default;
  void SendCommand(const QString& command, QObject* notify = nullptr) {
    commands_ << command;
    execute(command, notify);
  }
  // Every command given so far, in order.
  const QStringList& Commands() const { return commands_; }

 protected:
  virtual void execute(const QString& command, QObject* notify) = 0;

 private:
  QStringList commands_;
};

// What the window named by "play background notify" receives once the track
// has played to its end (not when it is closed or replaced first).
class MediaNotifyEvent final : public QEvent {
 public:
  MediaNotifyEvent() : QEvent(Kind()) {}
  static QEvent::Type Kind() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
};

// Asynchronous wave playback: a new sound cuts the playing one off, the empty
// path stops any sound, and a file that cannot be played plays nothing.
class WaveSound {
 public:
  virtual ~WaveSound() = default;
  virtual void Play(const QString& path) = 0;
};

class SilentMediaControl final : public MediaControl {
 protected:
  void execute(const QString&, QObject*) override {}
};

class SilentWaveSound final : public WaveSound {
 public:
  void Play(const QString&) override {}
};
