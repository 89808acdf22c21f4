#!/usr/bin/python3
"""Every window takes the keyboard focus as it opens and gives it back to the
chat input as it closes, with key presses alone and nobody focusing a window
by hand: under the openbox window manager (--openbox) or under none.

    window_focus.py [--openbox] CLIENT LOBBYD ID1 ID2 ID3 ID4"""

import os
import shutil
import subprocess
import sys

import harness
from keys import Keyboard

arguments = sys.argv[1:]
with_openbox = bool(arguments) and arguments[0] == "--openbox"
if with_openbox:
    arguments = arguments[1:]
    if shutil.which("openbox") is None:
        harness.skip("openbox is not installed (scripts/bootstrap installs it)")
harness.need_tools("Xvfb", "xdotool")

client_path, lobbyd_path, *client_ids = arguments[:6]

# Each small window: the keys that open it from the chat input, its title.
WINDOWS = [
    ("a profile", ["shift+Tab", "shift+Tab", "End", "Return"], "^Profile$"),
    ("the games list", ["alt+g", "Return"], "^Vintrel - Games List$"),
    ("the about window", ["alt+h", "a"], "^About Vintrel$"),
    ("Preferences", ["alt+o", "p"], "^Vintrel - Preferences$"),
    ("the delete-account window", ["alt+o", "d"], "^Vintrel - Delete Account$"),
]


class Visit:
    def __init__(self, session, client, keys):
        self.session, self.client, self.keys = session, client, keys

    def step(self, label, ok):
        print(("ok   " if ok else "FAIL ") + label, flush=True)
        if not ok:
            focus = self.keys.xdotool("getwindowfocus")
            names = subprocess.run(["xdotool", "getwindowname", *focus], capture_output=True, text=True,
                                   env={"DISPLAY": self.keys.display}).stdout.strip()
            sys.exit("failed at: %s (the focus is on %s %r)\n--- client\n%s" % (label, focus, names, self.client.text()))

    def opens_focused(self, label, title, seconds=15):
        window = self.keys.window(title, seconds)
        self.step(label + " opens", window)
        self.step(label + " has the focus", self.keys.focused(window))
        return window


def visit():
    session = harness.Session(lobbyd_path)
    try:
        if with_openbox:
            openbox = subprocess.Popen(["openbox"], env={**os.environ, "DISPLAY": session.display.name, "HOME": session.folder},
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            session.closers.append(lambda: (openbox.terminate(), openbox.wait(5)))
        setup = harness.Player()
        assert setup.create_account("ann", "pw ann"), "account ann"
        setup.close()
        observer = harness.Player()
        assert observer.create_account("bob", "pw bob"), "account bob"
        assert observer.log_in("bob", "pw bob", client_ids), "bob logs in"
        client = session.client(client_path)
        keys = Keyboard(session.display)
        v = Visit(session, client, keys)

        v.opens_focused("the login window", "^Login - Vintrel$", 60)  # a start under load is slow
        keys.type("ann")
        keys.keys("Tab")
        keys.type("pw ann")
        keys.keys("Return")
        v.opens_focused("the server's welcome box", harness.BOX_TITLES, 20)
        keys.keys("Return")
        v.step("the box closes with Enter", keys.gone(harness.BOX_TITLES))
        lobby = keys.window(r"\[ann\]$", 20)
        v.step("the lobby has the focus", keys.focused(lobby))
        keys.type("hello")
        keys.keys("Tab", "space")
        v.step("the lobby opens with the focus in the chat input", harness.heard(observer, "hello"))

        for number, (label, opening, title) in enumerate(WINDOWS):
            keys.keys(*opening)
            v.opens_focused(label, title)
            keys.keys("Escape")
            v.step(label + " closes with Escape", keys.gone(title))
            v.step(label + ": the lobby has the focus again", keys.focused(lobby))
            line = "back from window %d" % number
            keys.type(line)
            keys.keys("Tab", "space")
            v.step(label + ": the focus is back in the chat input", harness.heard(observer, line))
        observer.close()
    finally:
        session.close()


visit()
print("PASSED")
