/*
 * Installs a handler that formats each message the sound library reports and logs it at debug
 * level.
 */
#include "platform/AlsaMessages.h"

#include <QLoggingCategory>

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(alsaLog, "vintrel.alsa", QtWarningMsg)

__attribute__((format(printf, 5, 6))) void logAlsaMessage(const char* file, int line, const char* function, int error,
                                                          const char* format, ...) {
  // Tested first, so a message that would not be logged is not even formatted.
  if (!alsaLog().isDebugEnabled()) return;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  // Cuts a longer text at 511 characters and still ends it with a zero.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  qCDebug(alsaLog, "%s:%d (%s) %s%s%s", file, line, function, text, error ? ": " : "",
          error ? snd_strerror(error) : "");
}

}  // namespace

void RouteAlsaMessagesToLog() { snd_lib_error_set_handler(&logAlsaMessage); }
