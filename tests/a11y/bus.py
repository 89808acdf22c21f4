"""What the checks read off the accessibility bus: the client's windows and
controls, and the events it sends, gathered while the check acts.

Imported after harness.need_tools; skips where the bus's Python client is
missing."""

import sys
import time

import harness

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    harness.skip("python3-pyatspi is not installed (scripts/bootstrap installs it)")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name and app.name.lower().startswith("vintrel"):
            return app
    return None


def walk_with_depth(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk_with_depth(child, depth + 1)


def walk(node):
    return (found for found, _ in walk_with_depth(node))


def find(window, name, role=None):
    for node in walk(window):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    return None


def showing_window(predicate):
    app = application()
    for window in (app or []):
        try:
            if window is not None and window.getState().contains(pyatspi.STATE_SHOWING) and predicate(window):
                return window
        except Exception:  # a window going away while it is looked at
            pass
    return None


def window_named(title, seconds=60):
    return harness.wait_until(lambda: showing_window(lambda w: w.name == title), seconds)


def press_login(login, user, password):
    """Fills the login window's boxes and presses Login, as a screen reader
    user does through the bus."""
    find(login, "User Name").queryEditableText().setTextContents(user)
    find(login, "Password").queryEditableText().setTextContents(password)
    button = find(login, "Login", pyatspi.ROLE_PUSH_BUTTON)
    harness.wait_until(lambda: button.getState().contains(pyatspi.STATE_ENABLED), 5)
    button.queryAction().doAction(0)


def lobby_window(seconds=20):
    return harness.wait_until(lambda: showing_window(lambda w: find(w, "Chat log") is not None), seconds)


def lobby_after_welcome(keys, client, session):
    """Closes the welcome box with Enter and returns the lobby window."""
    welcome = keys.window(harness.BOX_TITLES, 20)
    if not welcome:
        sys.exit("no welcome after the login:\n" + client.text() + session.server.text())
    keys.focus(welcome)
    keys.keys("Return")
    keys.gone(harness.BOX_TITLES)
    lobby = lobby_window()
    if not lobby:
        sys.exit("no lobby showed after the login:\n" + client.text())
    return lobby


def pump(seconds):
    """Lets the bus deliver what the client sent for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def pump_until(done, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if done():
            return True
        pump(0.05)
    return bool(done())


class Event:
    def __init__(self, event):
        self.type = event.type
        self.detail1, self.detail2 = event.detail1, event.detail2
        self.data = event.any_data
        try:
            self.source = event.source
            self.name = event.source.name
            self.role = event.source.getRole()
        except Exception:
            self.source, self.name, self.role = None, "", None

    def __repr__(self):
        return "%s %r (%s, %s) %r" % (self.type, self.name, self.detail1, self.detail2, self.data)


class Events:
    """Every event of the given kinds since the last `take`."""

    def __init__(self, *kinds):
        self.seen = []
        self.listener = lambda event: self.seen.append(Event(event))
        pyatspi.Registry.registerEventListener(self.listener, *kinds)
        pump(0.5)  # the client learns of the new listener over the bus

    def take(self, where=lambda e: True):
        taken = [e for e in self.seen if where(e)]
        self.seen = []
        return taken
