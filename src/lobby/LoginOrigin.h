#pragma once

// Who made a login: the user, or the program by itself on the user's behalf.
namespace lobby {

enum class LoginOrigin { User, Reconnect };

// A login the program made by itself keeps the conversation as it was: its
// message of the day joins the log and its welcome is a line, not a box.
constexpr bool ByProgram(LoginOrigin origin) { return origin != LoginOrigin::User; }

}  // namespace lobby
