/*
 * Opens a playback device that does not exist and checks where the ALSA library's complaint ends
 * up. OpenMissingDevice swaps in a message handler and points stderr at a temporary file, makes
 * the failing call, then puts both back before anything is checked. The handler is a plain
 * function without state, so it reaches the caller's list through a file-level pointer that is set
 * just for that call.
 */
#include "platform/AlsaMessages.h"

#include <QLoggingCategory>
#include <QStringList>

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace {

QStringList* logged = nullptr;

void Collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
  if (logged && qstrcmp(context.category, "vintrel.alsa") == 0) logged->append(text);
}

// What opening a device that does not exist writes to stderr, and what reaches
// the log, with the debug level of the category on or off.
struct Outcome {
  QByteArray stderrText;
  QStringList log;
};
Outcome OpenMissingDevice(bool debugOn) {
  QLoggingCategory::setFilterRules(debugOn ? QStringLiteral("vintrel.alsa.debug=true")
                                           : QStringLiteral("vintrel.alsa.debug=false"));
  QStringList collected;
  logged = &collected;
  const QtMessageHandler previous = qInstallMessageHandler(&Collect);

  // Flushing first sends text already buffered to the real stderr, so it is not captured. The swap
  // is made on the descriptor, which also catches writes that bypass the stdio stream.
  std::fflush(stderr);
  FILE* capture = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  snd_pcm_t* pcm = nullptr;
  const int result = snd_pcm_open(&pcm, "vintrel_no_such_device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  // Buffered complaints must be written out while the descriptor still leads to the capture file.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);

  qInstallMessageHandler(previous);
  logged = nullptr;
  EXPECT_LT(result, 0);
  Outcome outcome{{}, collected};
  std::rewind(capture);
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;)
    outcome.stderrText.append(buffer, qsizetype(n));
  std::fclose(capture);
  return outcome;
}

TEST(AlsaMessages, NeverReachStderrAndReachTheLogOnlyWhenAskedFor) {
  RouteAlsaMessagesToLog();
  const Outcome quiet = OpenMissingDevice(false);
  EXPECT_TRUE(quiet.stderrText.isEmpty()) << quiet.stderrText.toStdString();
  EXPECT_TRUE(quiet.log.isEmpty());

  const Outcome asked = OpenMissingDevice(true);
  EXPECT_TRUE(asked.stderrText.isEmpty()) << asked.stderrText.toStdString();
  ASSERT_FALSE(asked.log.isEmpty());
  EXPECT_TRUE(asked.log.join(u'\n').contains(QStringLiteral("vintrel_no_such_device")))
      << asked.log.join(u'\n').toStdString();
}

}  // namespace
