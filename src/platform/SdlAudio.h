#pragma once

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

 private:
  static bool ReportSilence();
  enum class State { Untried, Open, Failed };
  State state_ = State::Untried;
  bool sdlStarted_ = false;
};
