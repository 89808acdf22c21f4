#pragma once

#include "platform/Platform.h"

// The executable's folder, the built-in server, the real devices, boxes and
// browser engine.
Platform RealPlatform();
