#!/usr/bin/env python3
"""A lobby server for one client that floods the chat on request.

Python 3 standard library only; listens on 127.0.0.1 only. It speaks the
lobby protocol (fields ended by 0x00, messages by 0xED, Windows-1252) and
keeps the driver contract of the peers' IRC flood server: line commands on
stdin, one JSON event a line on stdout.

  stdout  {"event": "listening", "host": "127.0.0.1", "port": P}
  stdout  {"event": "connected"}
  stdin   session
  stdout  {"event": "joined"}          (maxinfo and loginok sent)
  stdin   flood N [TIMEOUT_S]
  stdout  {"event": "flood", "n": N, "ok": true, "t0_monotonic": ...,
           "write_done_s": ..., "bytes": ...}
  stdout  {"event": "reply", "n": N, "answer": A, "reply_s": ...}
  stdin   quit

"session" names the lobby SERVER_NAME and confirms a login, which shows
the lobby window. "flood N" builds N "saymsg" lines before the clock
starts: about 60 characters from 5 players, each in one of the 16 colours
and ending in "#<line number>". It writes them and then a "prompt" whose
number is N. t0_monotonic is time.monotonic() just before the first flood
byte goes to the kernel. The client handles messages in order and opens
the prompt's box only once every line before it has been handled; the
driver watches for that box on screen and answers it, and the "reply"
event (the client's "prompt" answer carrying N back) confirms that the box
it saw was this flood's.
"""

import argparse
import json
import queue
import random
import socket
import sys
import threading
import time

HOST = "127.0.0.1"
SERVER_NAME = "FloodLobby"
PLAYER = "bencher"
SEP, END = b"\x00", b"\xed"
FLOOD_NAMES = ["alice", "bob", "carol", "dave", "erin"]
WORDS = ("game lobby ready host join team map rank match open slot ping "
         "anyone up for a quick round tonight? gg wp brb afk lol nice "
         "rematch please start when full two more players needed here "
         "who wants to play ladder or custom settings fast speed").split()


def emit(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


def message(*fields):
    return b"".join(f.encode("cp1252") + SEP for f in fields) + END


def build_flood(n, seed=12345):
    rnd = random.Random(seed + n)
    parts = []
    for i in range(1, n + 1):
        words, length = [], 0
        while length < 50:
            word = rnd.choice(WORDS)
            words.append(word)
            length += len(word) + 1
        line = "%s: %s #%d" % (FLOOD_NAMES[i % len(FLOOD_NAMES)], " ".join(words), i)
        parts.append(message("saymsg", line, str(i % 16)))
    return b"".join(parts)


class Client:
    """The accepted connection; a thread reads what the client sends."""

    def __init__(self, conn):
        self.conn = conn
        self.replies = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self.conn.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.replies.put(None)
                return
            pending += chunk
            while END in pending:
                raw, pending = pending.split(END, 1)
                fields = raw.split(SEP)
                if fields and fields[0].lower() == b"prompt":
                    self.replies.put((time.monotonic(), fields))


def number_of(text):
    """The reply's number; earlier builds wrote 100000 as "1e+05"."""
    try:
        return float(text)
    except ValueError:
        return None


def flood(client, n, timeout_s):
    data = build_flood(n)
    prompt = message("prompt", "Flood of %d lines over: go on?" % n, str(n))
    t0 = time.monotonic()
    client.conn.sendall(data)
    client.conn.sendall(prompt)
    emit({"event": "flood", "n": n, "ok": True, "t0_monotonic": t0,
          "write_done_s": time.monotonic() - t0, "bytes": len(data) + len(prompt)})
    deadline = t0 + timeout_s
    while time.monotonic() < deadline:
        try:
            got = client.replies.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            break
        if got is None:
            emit({"event": "reply", "n": n, "ok": False, "error": "connection closed"})
            return
        when, fields = got
        number = fields[2].decode("cp1252") if len(fields) > 2 else ""
        if number_of(number) == n:
            emit({"event": "reply", "n": n, "ok": True, "reply_s": when - t0,
                  "answer": fields[1].decode("cp1252") if len(fields) > 1 else "", "number": number})
            return
    emit({"event": "reply", "n": n, "ok": False, "error": "no answer in time"})


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--accept-timeout", type=float, default=60)
    args = ap.parse_args()
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((HOST, args.port))
    server.listen(1)
    server.settimeout(args.accept_timeout)
    emit({"event": "listening", "host": HOST, "port": server.getsockname()[1]})
    conn, _ = server.accept()
    server.close()
    # The prompt must not wait behind Nagle's algorithm.
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    client = Client(conn)
    emit({"event": "connected"})
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "session":
            conn.sendall(message("maxinfo", SERVER_NAME, "100", "10", "0") +
                         message("loginok", "1", PLAYER, "0"))
            emit({"event": "joined"})
        elif words[0] == "flood":
            flood(client, int(words[1]), float(words[2]) if len(words) > 2 else 600)
        elif words[0] == "quit":
            break
    conn.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
