#pragma once

namespace chatview {

// Lets assistive technology read the chat log as a read-only text (its
// characters, caret and selection). Once per program; later calls do nothing.
void InstallChatLogAccessible();

}  // namespace chatview
