"""Key presses as a user makes them, through xdotool on a check's display."""

import subprocess

import harness


class Keyboard:
    def __init__(self, display):
        self.display = display.name

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], capture_output=True, text=True,
                              env={"DISPLAY": self.display}).stdout.split()

    def window(self, title, seconds=15):
        """The shown window whose title matches `title` (a pattern), once it is there."""
        found = harness.wait_until(lambda: self.xdotool("search", "--onlyvisible", "--name", title), seconds)
        return found[-1] if found else None

    def gone(self, title, seconds=10):
        return harness.wait_until(lambda: not self.xdotool("search", "--onlyvisible", "--name", title), seconds)

    def focus(self, window):
        """What a window manager does for a window the program showed."""
        self.xdotool("windowfocus", "--sync", window)

    def focused(self, window, seconds=10):
        """Whether `window` gets the keyboard focus by itself."""
        return harness.wait_until(lambda: self.xdotool("getwindowfocus") == [window], seconds)

    def keys(self, *names):
        self.xdotool("key", "--delay", "60", *names)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
