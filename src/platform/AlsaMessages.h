#pragma once

// The sound library probes every output it knows of when audio starts and
// prints each failed probe to stderr, which on a machine without a sound card
// is a screenful for nothing. Routes those lines to the logging category
// "vintrel.alsa" (debug level, off unless QT_LOGGING_RULES turns it on).
void RouteAlsaMessagesToLog();
