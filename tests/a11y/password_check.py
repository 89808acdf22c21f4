#!/usr/bin/python3
"""A password typed with real key presses into the password box of each
window that has one (login, new account, delete account) reaches the
accessibility bus only as mask characters, and the box's text reads empty;
the user name typed beside it arrives as typed, so the events are heard.

    password_check.py CLIENT LOBBYD ID1 ID2 ID3 ID4"""

import sys

import harness

harness.need_tools("Xvfb", "xdotool")

import bus  # noqa: E402 (skips without the bus's Python client)
from bus import pyatspi  # noqa: E402
from keys import Keyboard  # noqa: E402

client_path, lobbyd_path, *client_ids = sys.argv[1:7]
SECRET = "pw-4 ann"

expect = harness.expect


def typed(keys, events, title, box, text):
    """Types `text` into `box` of the window titled `title` (a pattern) and
    returns the text-changed events the box sent meanwhile."""
    keys.focus(keys.window(title))
    box.queryComponent().grabFocus()
    bus.pump_until(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), 5)
    events.take()
    keys.type(text)
    bus.pump_until(lambda: len([e for e in events.seen if e.source == box]) >= len(text), 10)
    bus.pump(0.5)
    return events.take(lambda e: e.source == box)


def password_box(window):
    return next((n for n in bus.walk(window) if n.getRole() == pyatspi.ROLE_PASSWORD_TEXT), None)


def check_box(keys, events, label, title, window):
    box = password_box(window)
    if box is None:
        return expect(False, "%s: a password box" % label)
    told = typed(keys, events, title, box, SECRET)
    inserted = "".join(str(e.data) for e in told if e.type.endswith(":insert"))
    expect(len(told) > 0, "%s: typing in the password box is heard (%d events)" % (label, len(told)))
    expect(set(inserted) <= {"*"} and len(inserted) == len(SECRET),
           "%s: only mask characters are told as typed (%r)" % (label, inserted))
    expect(not any(c in str(e.data) for e in told for c in SECRET if c != "*"),
           "%s: no character of the password in any event" % label)
    text = box.queryText()
    expect(text.getText(0, -1) == "", "%s: the box's text reads empty (count %d)" % (label, text.characterCount))


def check():
    session = harness.Session(lobbyd_path)
    try:
        setup = harness.Player()
        assert setup.create_account("ann", SECRET), "account ann"
        setup.close()
        # Listening before the client starts: it reads who listens as it
        # joins the bus, and may miss a listener that comes meanwhile.
        events = bus.Events("object:text-changed")
        client = session.client(client_path)
        keys = Keyboard(session.display)

        login = bus.window_named("Login - Vintrel")
        if not login:
            sys.exit("no login window showed:\n" + client.text())
        name = bus.find(login, "User Name")
        told = typed(keys, events, "^Login - Vintrel$", name, "ann")
        expect("".join(str(e.data) for e in told if e.type.endswith(":insert")) == "ann",
               "login: the user name is told as typed")
        check_box(keys, events, "login", "^Login - Vintrel$", login)

        bus.find(login, "New Account", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
        account = bus.window_named("New Vintrel Account")
        if not account:
            sys.exit("no new-account window showed:\n" + client.text())
        check_box(keys, events, "new account", "^New Vintrel Account$", account)
        bus.find(account, "Cancel", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)

        login = bus.window_named("Login - Vintrel")
        bus.find(login, "Login", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
        lobby = bus.lobby_after_welcome(keys, client, session)
        bus.find(lobby, "Delete Account").queryAction().doAction(0)
        remove = bus.window_named("Vintrel - Delete Account")
        if not remove:
            sys.exit("no delete-account window showed:\n" + client.text())
        check_box(keys, events, "delete account", "^Vintrel - Delete Account$", remove)
    finally:
        session.close()


check()
harness.finish()
