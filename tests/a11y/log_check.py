#!/usr/bin/python3
"""What a screen reader hears of the chat log over the accessibility bus:
the announcement object shows only with something to say; a burst of lines
reaches the log as one text insertion and is announced as three lines and
"2 more chat lines"; the log's attribute runs join into the whole line at
the caret; moving its caret and selection sends the events a text box
sends.

    log_check.py CLIENT LOBBYD ID1 ID2 ID3 ID4"""

import sys

import harness

harness.need_tools("Xvfb", "xdotool")

import bus  # noqa: E402 (skips without the bus's Python client)
from bus import pyatspi  # noqa: E402
from keys import Keyboard  # noqa: E402

client_path, lobbyd_path, *client_ids = sys.argv[1:7]
BURST = ["burst line %d" % i for i in range(1, 6)]

expect = harness.expect


def is_notification(event):
    return event.role == pyatspi.ROLE_NOTIFICATION


def log_in(session, client, keys):
    login = bus.window_named("Login - Vintrel")
    if not login:
        sys.exit("no login window showed:\n" + client.text())
    bus.press_login(login, "ann", "pw ann")
    return bus.lobby_after_welcome(keys, client, session)


def check_runs(log):
    """Joins the attribute runs of the line at the caret as a reader does."""
    text = log.queryText()
    line, start, end = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    joined, at, empty = "", start, []
    while at < end:
        _, run_start, run_end = text.getAttributeRun(at, False)
        if run_end <= at or run_start > at:
            empty.append((at, run_start, run_end))
            break
        joined += text.getText(at, min(run_end, end))
        at = run_end
    expect(not empty, "every attribute run holds the character asked for %s" % empty)
    expect(joined == line and line.endswith(BURST[-1]),
           "the runs join into the whole line at the caret (%r, line %r)" % (joined, line))


def check():
    session = harness.Session(lobbyd_path)
    try:
        setup = harness.Player()
        assert setup.create_account("ann", "pw ann"), "account ann"
        assert setup.create_account("bob", "pw bob"), "account bob"
        setup.close()
        # Listening before the client starts: it reads who listens as it
        # joins the bus, and may miss a listener that comes meanwhile.
        events = bus.Events("object:text-changed:insert", "object:text-caret-moved",
                            "object:text-selection-changed", "object:state-changed:showing",
                            "object:property-change:accessible-name")
        client = session.client(client_path)
        keys = Keyboard(session.display)

        lobby = log_in(session, client, keys)
        bus.pump(1.5)
        opened = events.take(is_notification)
        expect(not any(e.type.startswith("object:state-changed:showing") and e.detail1 == 1 and not e.name
                       for e in opened), "no empty announcement shows as the lobby opens %s" % opened)
        shown_empty = [n for n in bus.walk(lobby) if n.getRole() == pyatspi.ROLE_NOTIFICATION
                       and n.getState().contains(pyatspi.STATE_SHOWING) and not n.name]
        expect(not shown_empty, "no announcement object on screen without text")

        log = bus.find(lobby, "Chat log")
        bob = harness.Player()
        assert bob.log_in("bob", "pw bob", client_ids), "bob logs in"
        bus.pump(2)  # bob's arrival is told; the pace starts afresh after it
        events.take()
        bob.send(b"".join(harness.message("saymsg", line) for line in BURST))

        def said():
            return [e.name for e in events.seen if is_notification(e) and "accessible-name" in e.type]
        bus.pump_until(lambda: any("more chat line" in name for name in said()), 10)
        bus.pump(0.5)
        told = events.take()
        inserted = [e for e in told if e.source == log and e.type.startswith("object:text-changed:insert")]
        joined = "".join(str(e.data) for e in inserted)
        expect(all(line in joined for line in BURST), "the burst reaches the log as inserted text")
        expect(0 < len(inserted) < len(BURST), "a burst of %d lines is %d insertion(s)" % (len(BURST), len(inserted)))
        # A name is read when its event is taken: a reader slower than the
        # lines' gap reads a later one.
        named = [e.name for e in told if is_notification(e) and "accessible-name" in e.type]
        expect(len(named) == 4 and named[-1] == "2 more chat lines" and BURST[2] in named[-2],
               "announced: three lines and the count (%s)" % named)

        check_runs(log)

        text = log.queryText()
        text.setSelection(0, 3, 9)
        bus.pump_until(lambda: any(e.source == log and "selection" in e.type for e in events.seen), 5)
        text.setCaretOffset(5)
        bus.pump_until(lambda: any(e.source == log and e.type.startswith("object:text-caret-moved") and
                                   e.detail1 == 5 for e in events.seen), 5)
        moved = events.take(lambda e: e.source == log)
        expect(any("text-selection-changed" in e.type for e in moved), "a selection made sends selection-changed")
        expect(any(e.type.startswith("object:text-caret-moved") and e.detail1 == 9 for e in moved),
               "the selection's caret is told (%s)" % moved)
        expect(any(e.type.startswith("object:text-caret-moved") and e.detail1 == 5 for e in moved),
               "a caret moved sends caret-moved at its place")
        bob.close()
    finally:
        session.close()


check()
harness.finish()
