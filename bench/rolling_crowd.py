#!/usr/bin/env python3
"""One part of the rolling-restart benchmark's crowd: raw lobby clients that
behave as the Vintrel client does when its server restarts.

Each client logs in through the balancer from a loopback address of its own
(127.x.y.z), takes playerdelta, playerbatch and restart, and stays. Told
`restarting N TOKEN`, it closes its connection, waits N seconds plus up to
0.75 s and logs in again with the token; should that fail, it goes on as the
client's Reconnect preference does (a failed connect waits 2 s, doubling, at
most 60; a refused login ends the tries: the client is lost). Every
`--talk-every`th client says a line every 2 to 3 seconds while it is in.

  rolling_crowd.py --balancer PORT --clients N --part K --parts P --results FILE

It prints one JSON object a second on stdout ({"in": ..., "out": ...}), and
on "stop" on stdin writes what it saw to FILE (a pickle, see `Client.record`)
and prints {"done": true}. Times are time.monotonic(), one clock for every
process on the machine.
"""

import argparse
import asyncio
import json
import pickle
import random
import resource
import sys
import time

from rolling_lobby import END, SEP, login_message, message

WANTED = ("playerdelta", "playerbatch", "restart")
LOGIN_TIMEOUT_S = 15  # the client's own
LINE_ID = 100_000     # a line's number: sender * LINE_ID + its count


def source_address(i):
    """Client i's own loopback address, from 127.10.0.1 on."""
    return "127.%d.%d.%d" % (10 + i // 62_500, (i // 250) % 250, 1 + i % 250)


class Client:
    def __init__(self, i, args, identity, stop):
        self.i, self.args, self.identity, self.stop = i, args, identity, stop
        self.name = "%s%d" % (args.prefix, i)
        self.talker = i % args.talk_every == 0
        self.writer = None
        self.seq = 0
        self.unanswered = []    # this client's lines not yet seen back or told
        self.last_echoed = None
        self.away_since = None  # sent away or lost, not in again yet
        self.attempt = 0        # Reconnect's tries since
        self.record = {
            "name": self.name, "index": self.i,
            "in": [],           # [login time, leave time or None]
            "outages": [],      # seconds from being sent away to being in again
            "seen": set(),      # others' lines, by number
            "sent": {},         # line number -> time said
            "told": set(),      # own lines answered "Not delivered"
            "echoed": set(),    # own lines that came back
            "refusals": [],     # alert texts that refused a login
            "alerts": [],       # alert texts that ended a session
            "drops": 0,         # sessions closed without `restarting`
            "restarts": 0,
            "lost": False,      # gave up, as the client would
        }

    @property
    def is_in(self):
        return self.writer is not None

    async def session(self, token):
        """One connection: returns (how it ended, restart seconds, token)."""
        rec = self.record
        try:
            reader, writer = await asyncio.wait_for(asyncio.open_connection(
                "127.0.0.1", self.args.balancer, local_addr=(source_address(self.i), 0)), LOGIN_TIMEOUT_S)
        except (OSError, asyncio.TimeoutError):
            return "unreachable", None, None
        writer.write(login_message(self.name, self.args.password, self.identity, token))
        buffer, deadline = b"", time.monotonic() + LOGIN_TIMEOUT_S
        try:
            while True:
                if END not in buffer:
                    chunk = await asyncio.wait_for(reader.read(1 << 16), max(0.01, deadline - time.monotonic()))
                    if not chunk:
                        writer.close()
                        return "unreachable", None, None
                    buffer += chunk
                    continue
                raw, buffer = buffer.split(END, 1)
                fields = raw.split(SEP)
                if fields[0] == b"alertmsg":
                    rec["refusals"].append(fields[1].decode("cp1252"))
                    writer.close()
                    return "refused", None, None
                if fields[0] == b"loginok":
                    offered = fields[6].decode("cp1252").split() if len(fields) > 6 else []
                    taken = [w for w in WANTED if w in offered]
                    if taken:
                        writer.write(message("FEATURES", *taken))
                    break
        except (OSError, asyncio.TimeoutError):
            writer.close()
            return "unreachable", None, None
        self.writer = writer
        rec["in"].append([time.monotonic(), None])
        if self.away_since is not None:
            rec["outages"].append(rec["in"][-1][0] - self.away_since)
            self.away_since, self.attempt = None, 0
        try:
            return await self.lobby(reader, buffer)
        finally:
            rec["in"][-1][1] = time.monotonic()
            self.writer = None
            writer.close()

    async def lobby(self, reader, buffer):
        rec = self.record
        while True:
            while END in buffer:
                raw, buffer = buffer.split(END, 1)
                if raw.startswith(b"saymsg\x00"):
                    self.heard(raw[7:raw.find(SEP, 7)])
                elif raw.startswith(b"restarting\x00"):
                    fields = raw.split(SEP)
                    return "restarting", int(fields[1]), fields[2].decode("cp1252") if len(fields) > 2 else None
                elif raw.startswith(b"alertmsg\x00"):
                    rec["alerts"].append(raw.split(SEP)[1].decode("cp1252"))
                    return "alert", None, None
            try:
                chunk = await reader.read(1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                rec["drops"] += 1
                return "closed", None, None
            buffer += chunk

    def heard(self, text):
        if text.startswith(b"Not delivered"):
            # The notice follows the failed line's own echo; a line refused
            # before it was written has none.
            told = self.record["told"]
            if self.last_echoed is not None and self.last_echoed not in told:
                told.add(self.last_echoed)
            elif self.unanswered:
                told.add(self.unanswered.pop(0))
            return
        at = text.rfind(b": L")
        if at < 0:
            return
        try:
            sender, count = text[at + 3:].split(b"-")
            number = int(sender) * LINE_ID + int(count)
        except ValueError:
            return
        if int(sender) == self.i:
            self.record["echoed"].add(number)
            self.last_echoed = number
            if number in self.unanswered:
                self.unanswered.remove(number)
        else:
            self.record["seen"].add(number)

    async def talk(self):
        while not self.stop.is_set():
            await asyncio.sleep(2 + random.random())
            if self.writer is None or self.stop.is_set():
                continue
            self.seq += 1
            number = self.i * LINE_ID + self.seq
            self.record["sent"][number] = time.monotonic()
            self.unanswered = [n for n in self.unanswered if self.record["sent"][n] > time.monotonic() - 10]
            self.unanswered.append(number)
            self.writer.write(message("saymsg", "L%d-%d" % (self.i, self.seq)))

    async def run(self):
        rec = self.record
        talking = asyncio.create_task(self.talk()) if self.talker else None
        token, wait = None, 0.0
        while not self.stop.is_set():
            if wait:
                try:
                    await asyncio.wait_for(self.stop.wait(), wait)
                    break
                except asyncio.TimeoutError:
                    pass
            how, seconds, new_token = await self.session(token)
            if self.stop.is_set():
                break
            if how == "restarting":
                rec["restarts"] += 1
                self.away_since = time.monotonic()
                token, wait = new_token, seconds + random.random() * 0.75
                continue
            if self.away_since is None and rec["in"]:
                self.away_since = time.monotonic()
            if how == "refused" and token is None and rec["in"]:
                rec["lost"] = True  # a refused login ends Reconnect's tries
                break
            token = None
            self.attempt += 1
            wait = min(60, 2 ** self.attempt) + random.random() * 0.75
        if talking:
            talking.cancel()
        if self.away_since is not None and rec["in"]:
            rec["lost"] = True


def raise_open_files():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


async def status(clients, stop):
    while not stop.is_set():
        inside = sum(c.is_in for c in clients)
        print(json.dumps({"in": inside, "out": len(clients) - inside}), flush=True)
        try:
            await asyncio.wait_for(stop.wait(), 1)
        except asyncio.TimeoutError:
            pass


async def main_async(args):
    identity = json.loads(args.identity)
    stop = asyncio.Event()
    ours = [i for i in range(args.clients) if i % args.parts == args.part]
    clients = [Client(i, args, identity, stop) for i in ours]
    tasks = [asyncio.create_task(status(clients, stop))]
    for k, c in enumerate(clients):
        tasks.append(asyncio.create_task(c.run()))
        if k % 25 == 24:
            await asyncio.sleep(args.arrival_gap)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.readline)  # "stop"
    stop.set()
    await asyncio.wait(tasks, timeout=5)
    with open(args.results, "wb") as out:
        pickle.dump([c.record for c in clients], out)
    print(json.dumps({"done": True}), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--balancer", type=int, required=True)
    parser.add_argument("--clients", type=int, required=True, help="the whole crowd, over every part")
    parser.add_argument("--part", type=int, default=0)
    parser.add_argument("--parts", type=int, default=1)
    parser.add_argument("--talk-every", type=int, default=50)
    parser.add_argument("--prefix", default="u")
    parser.add_argument("--password", default="rolling-pw")
    parser.add_argument("--identity", required=True, help="version and identification texts, a JSON list")
    parser.add_argument("--arrival-gap", type=float, default=0.1, help="seconds between groups of 25 arrivals")
    parser.add_argument("--results", required=True)
    args = parser.parse_args()
    raise_open_files()
    asyncio.run(main_async(args))


if __name__ == "__main__":
    main()
