#pragma once

#include <QString>

// The one SDL audio device that the music and the sound effects share.
//
// It opens on first use, once: when there is no sound device it stays closed,
// and every later use learns that at once, so a machine without sound runs
// the program silently and no slower. Destroying it closes the device.
class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the device if this is the first try; true when it is open.
  bool Open();
  // Whether a previous Open succeeded; never tries to open.
  bool IsOpen() const { return state_ == State::Open; }

  // MIDI tunes and sound effects are loaded whole, on the UI thread: only an
  // ordinary file (never a pipe, which would stall the load) of a sane size
  // is. Tunes are kilobytes, effects rarely a megabyte.
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
  static bool Loadable(const QString& path);

 private:
  static bool reportSilence();
  enum class State { Untried, Open, Failed };
  State state_ = State::Untried;
  bool sdlStarted_ = false;
};
