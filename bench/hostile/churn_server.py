#!/usr/bin/env python3
"""After a proper login, a list of 1,000 names changing 50 times a second
(three joins and three leaves each change) for `seconds`; then quiet for
5 s so the client can tell what is left. Prints JSON when done.
    churn_server.py SECONDS"""

import json
import random
import sys
import time

from lobby_wire import listener, message, read_login, welcome

PLAYERS, CHANGES_PER_S, TURNOVER = 1000, 50, 3


def listing(names):
    return message("onlinelist", str(len(names)), *[field for name in names for field in (name, "")])


def main():
    seconds = float(sys.argv[1])
    server = listener(4)
    conn, _ = server.accept()
    if not read_login(conn, 60):
        sys.exit("the client's login never came")
    names = ["p%d" % i for i in range(PLAYERS)]
    welcome(conn, names)
    time.sleep(1)
    print("churn began", file=sys.stderr, flush=True)
    started = time.monotonic()
    changes, fresh, sent = 0, 0, 0
    while time.monotonic() - started < seconds:
        for index in random.sample(range(PLAYERS), TURNOVER):
            names[index] = "q%d" % fresh
            fresh += 1
        data = listing(names)
        conn.sendall(data)
        changes += 1
        sent += len(data)
        time.sleep(max(0.0, started + changes / CHANGES_PER_S - time.monotonic()))
    took = time.monotonic() - started
    print("churn ended", file=sys.stderr, flush=True)
    time.sleep(5)
    print(json.dumps(dict(mode="churn", changes=changes, seconds=round(took, 2), bytes=sent,
                          players=PLAYERS, turnover=TURNOVER)), flush=True)
    conn.close()


if __name__ == "__main__":
    main()
