#!/usr/bin/env python3
"""A hostile lobby server on loopback, for watching the client's tries to log
in again. The first connection is served properly (login confirmed) and
dropped 5 s later; every later connection meets the chosen behaviour:

  closes   accepted and closed at once
  drops2s  login confirmed, connection dropped 2 s later
  silent   accepted and never answered (nor closed)
  late     the accept queue is kept full, so the kernel leaves the client's
           connect unanswered; 5 s after its first SYN the queue is emptied
           and the connect gets in with its next SYN (5 s or more after it
           began, as the kernel spaces its SYNs). That connect is served,
           held 65 s (past the 60 s after which the client's waits start
           over) and dropped, and so on.

Runs `seconds` from the first drop, then prints what it saw as JSON.
    hostile_server.py MODE SECONDS"""

import json
import os
import select
import socket
import sys
import threading
import time

from lobby_wire import PORT, Clock, listener, read_login, welcome

SYN_SENT = "02"
LET_IN_AFTER = 5.0  # s the client's connect is held before the queue empties
HOLD_LATE = 65.0


class Record:
    def __init__(self):
        self.clock = Clock()
        self.events = []
        self.lock = threading.Lock()

    def note(self, kind, **details):
        with self.lock:
            self.events.append(dict(t=self.clock.now(), kind=kind, **details))


def lobby_connects(exclude):
    """{local port: TCP state} of this host's sockets connecting or connected
    to the lobby port, those in `exclude` left out."""
    states = {}
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        if not os.path.exists(table):
            continue
        with open(table) as rows:
            next(rows)
            for row in rows:
                local, remote, state = row.split()[1:4]
                port = int(local.rsplit(":", 1)[1], 16)
                if int(remote.rsplit(":", 1)[1], 16) == PORT and port not in exclude:
                    states[port] = state
    return states


def connecting_ports(exclude):
    """Ports whose connect to the lobby port is still unanswered (SYN_SENT)."""
    return {port for port, state in lobby_connects(exclude).items() if state == SYN_SENT}


class FullQueue:
    """Connections of our own filling the listener's accept queue."""

    def __init__(self):
        self.fillers = []

    def fill(self):
        while True:
            filler = socket.socket()
            filler.setblocking(False)
            filler.connect_ex(("127.0.0.1", PORT))
            _, writable, _ = select.select([], [filler], [], 0.3)
            if not writable or filler.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR) != 0:
                filler.close()  # its SYN went unanswered: the queue is full
                return
            self.fillers.append(filler)

    def ports(self):
        return {f.getsockname()[1] for f in self.fillers}

    def empty(self, server):
        """Accepts everything queued; returns the connections that are not ours."""
        ours = self.ports()
        others = []
        server.setblocking(False)
        while True:
            try:
                conn, peer = server.accept()
            except BlockingIOError:
                break
            if peer[1] in ours:
                conn.close()
            else:
                others.append(conn)
        for filler in self.fillers:
            filler.close()
        self.fillers = []
        return others


def serve_late(server, record, deadline):
    queue = FullQueue()
    while time.monotonic() < deadline:
        queue.fill()
        first_syn, port = None, None
        while time.monotonic() < deadline:
            if first_syn is None:
                waiting = connecting_ports(queue.ports())
                if waiting:
                    first_syn, port = time.monotonic(), min(waiting)
                    record.note("connect began", port=port)
            elif lobby_connects(queue.ports()).get(port) != SYN_SENT:
                # Answered or given up while the queue was full: no late connect to watch.
                record.note("connect ended while the queue was full", state=lobby_connects(set()).get(port))
                first_syn, port = None, None
                continue
            if first_syn is not None and time.monotonic() - first_syn >= LET_IN_AFTER:
                break
            time.sleep(0.05)
        else:
            return
        early = queue.empty(server)  # a connect that got in before the queue was full
        server.settimeout(0.2)
        conn = early[0] if early else None
        while conn is None and time.monotonic() < deadline:
            try:
                conn, _ = server.accept()
            except socket.timeout:
                if connecting_ports(set()):
                    continue
                try:  # its handshake may have ended between the two looks
                    conn, _ = server.accept()
                except socket.timeout:
                    record.note("connect given up by the client")
                    break
        if conn is None:
            continue
        record.note("connected", connect_took=round(time.monotonic() - first_syn, 2))
        if not read_login(conn, 15):
            record.note("no login")
            conn.close()
            continue
        welcome(conn)
        record.note("login confirmed")
        time.sleep(max(0.0, min(HOLD_LATE, deadline - time.monotonic())))
        conn.close()
        record.note("dropped")


def serve_simple(mode, server, record, deadline):
    kept = []
    server.settimeout(0.2)
    while time.monotonic() < deadline:
        try:
            conn, _ = server.accept()
        except socket.timeout:
            continue
        record.note("connected")
        if mode == "closes":
            conn.close()
        elif mode == "silent":
            kept.append(conn)
        elif read_login(conn, 15):  # drops2s
            welcome(conn)
            record.note("login confirmed")
            threading.Timer(2.0, conn.close).start()
        else:
            conn.close()


def main():
    mode, seconds = sys.argv[1], float(sys.argv[2])
    if mode not in ("closes", "drops2s", "silent", "late"):
        sys.exit("unknown mode " + mode)
    server = listener(1 if mode == "late" else 16)
    first, _ = server.accept()
    if not read_login(first, 60):
        sys.exit("the client's first login never came")
    welcome(first)
    time.sleep(5)
    first.close()
    record = Record()
    record.clock.start()
    record.note("dropped the first login")
    deadline = time.monotonic() + seconds
    if mode == "late":
        serve_late(server, record, deadline)
    else:
        serve_simple(mode, server, record, deadline)
    print(json.dumps(dict(mode=mode, events=record.events)), flush=True)


if __name__ == "__main__":
    main()
