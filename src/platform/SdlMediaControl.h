#pragma once

#include "platform/MediaControl.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>

class SdlAudio;
struct _Mix_Music;

// The media control commands on SDL_mixer: the sequencer is SDL_mixer's MIDI
// music, played through FluidSynth. It knows exactly three commands:
//   close all                                       closes the open track
//   open "<path>" type sequencer alias background   opens a MIDI file
//   play background notify                          plays it once
// Like the sequencer it stands in for, an open track plays once from its
// start: a play while it plays or after it has ended only names the window to
// notify (after the end, nobody is notified again). Anything else, and a file
// that is not a playable MIDI file, does nothing.
class SdlMediaControl final : public MediaControl {
 public:
  // `trackEnded`: the type of the event a played track's end sends.
  explicit SdlMediaControl(std::shared_ptr<SdlAudio> audio, QEvent::Type trackEnded = MediaNotifyEvent::Kind());
  ~SdlMediaControl() override;

  // Whether the open track is sounding now.
  bool Playing() const;

 protected:
  void execute(const QString& command, QObject* notify) override;

 private:
  void closeAll();
  void open(const QString& path);
  void play(QObject* notify);
  static void onFinished();
  void finishedOnAudioThread();
  void deliverEnd(std::uint64_t play);

  std::shared_ptr<SdlAudio> audio_;
  QEvent::Type trackEnded_;
  _Mix_Music* music_ = nullptr;  // null again once the track has ended
  bool taken_ = false;           // the alias, by a track opened since the last close
  bool started_ = false;
  bool hooked_ = false;
  QPointer<QObject> notify_;
  // Which play the audio thread may report as ended: 0 while none is due, so
  // a track that is closed or replaced first notifies nobody.
  std::atomic<std::uint64_t> playing_{0};
  std::uint64_t plays_ = 0;
  // Lives on the main thread; the audio thread's end report is queued to it.
  QObject relay_;
};
