#!/usr/bin/env python3
"""A rolling restart of a lobby behind HAProxy, measured from the players.

A throw-away PostgreSQL (scripts/pg-cluster), --servers vintrel-lobbyd on it
with --http and --proxy-from 127.0.0.1, HAProxy with the shipped
packaging/haproxy configuration (send-proxy-v2) in front, all on loopback.
--clients raw clients (rolling_crowd.py, in --parts processes), each from a
127.x.y.z address of its own, log in through the balancer and take
`restart`; every 50th (--talk-every) says a line every 2 to 3 seconds.
Then, as README's rolling-restart procedure says, each server in turn gets SIGTERM, is started
again once it has ended, and the next waits until /health says ready and
the lobby's player count on a server that stayed up is back to what it was.

Then the strangers (rolling_strangers.py): on the servers started again at
the real password cost, a password guesser and a flood of silent
connections, each from one address, through the balancer, while real users
log in from addresses of their own.

Reported on stdout as one JSON object (and readably on stderr):
  clients lost      sessions that never came back (goal 0)
  out_s             per client and restart, from `restarting` (or the loss)
                    to the next loginok: p50, p99, most (goal p99 <= 10 s)
  steps             players per server before and after each restart, when
                    the balancer marked it down and up, how long it took
  lines             sent; delivered to every client in the lobby from 1 s
                    before to 3 s after it was said; told "Not delivered";
                    lost untold (goal 0): missed by some of those and not told
  strangers         real users' login times alone and beside the strangers,
                    and what the guesser and the flood were answered
  load_average      before and after

It fails (exit status 1) when a client is lost, a line is lost untold or a
real user is refused; the times are reported, never checked.

  bench/rolling_restart.py                     2,000 clients on 4 servers
  bench/rolling_restart.py --smoke             40 clients on 2 servers (~1 min)

Needs haproxy and PostgreSQL (scripts/bootstrap installs both) and a build
(--build, default build/). Run full runs under the shared lock:
  flock /work/brief/heavy.lock bench/rolling_restart.py
"""

import argparse
import asyncio
import json
import os
import pickle
import shutil
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rolling_lobby import ROOT, Lobby, create_account, identity  # noqa: E402
from rolling_crowd import LINE_ID, raise_open_files, source_address  # noqa: E402
import rolling_strangers  # noqa: E402

PASSWORD = "rolling-pw"


def note(text):
    print("[%s] %s" % (time.strftime("%H:%M:%S"), text), file=sys.stderr, flush=True)


def percentile(values, p):
    if not values:
        return None
    values = sorted(values)
    return round(values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))], 3)


async def seed(lobby, names, sources):
    """Every account made through the servers' own account creation, each from its player's address."""
    limit = asyncio.Semaphore(32)
    answers = {}

    async def one(k, name):
        async with limit:
            server = lobby.servers[k % len(lobby.servers)]
            answers[name] = await create_account(server.port, sources[k], name, PASSWORD)

    await asyncio.gather(*(one(k, n) for k, n in enumerate(names)))
    made = sum(a.startswith("The account") for a in answers.values())
    if made != len(names):
        bad = {a for a in answers.values() if not a.startswith("The account")}
        sys.exit("only %d of %d accounts made: %s" % (made, len(names), sorted(bad)[:3]))


class Crowd:
    """The crowd's processes and what they say each second."""

    def __init__(self, args, lobby):
        self.args, self.lobby, self.parts, self.inside = args, lobby, [], {}

    async def start(self):
        here = os.path.dirname(os.path.abspath(__file__))
        for part in range(self.args.parts):
            results = os.path.join(self.lobby.folder, "crowd%d.pickle" % part)
            process = await asyncio.create_subprocess_exec(
                sys.executable, os.path.join(here, "rolling_crowd.py"), "--balancer", str(self.lobby.balancer_port),
                "--clients", str(self.args.clients), "--part", str(part), "--parts", str(self.args.parts),
                "--password", PASSWORD, "--identity", json.dumps(identity(self.args.build)),
                "--arrival-gap", str(self.args.arrival_gap), "--talk-every", str(self.args.talk_every),
                "--results", results,
                stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE)
            self.parts.append((process, results))
            asyncio.create_task(self.listen(part, process))

    async def listen(self, part, process):
        while line := await process.stdout.readline():
            said = json.loads(line)
            if "in" in said:
                self.inside[part] = said["in"]

    def count(self):
        return sum(self.inside.values())

    async def stop(self):
        for process, _ in self.parts:
            process.stdin.write(b"stop\n")
            await process.stdin.drain()
        for process, _ in self.parts:
            await asyncio.wait_for(process.wait(), 60)
        records = []
        for _, results in self.parts:
            with open(results, "rb") as f:
                records += pickle.load(f)
        return records


async def until(condition, timeout, every=0.2):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if condition():
            return True
        await asyncio.sleep(every)
    return False


async def restart_one(lobby, crowd, server, clients):
    """README's procedure for one server, watched from the balancer and the players."""
    other = next(s for s in lobby.servers if s is not server)
    before = [s.players("server") for s in lobby.servers]
    lobby_before = other.players("lobby")
    t0 = time.monotonic()
    marks = {}

    async def watch():
        while "up_s" not in marks:
            status = lobby.balancer_view().get(server.number, "")
            t = round(time.monotonic() - t0, 2)
            if status.startswith("DOWN") and "down_s" not in marks:
                marks["down_s"] = t
            if status.startswith("UP") and "down_s" in marks and "exited_s" in marks:
                marks["up_s"] = t
            marks["fewest_in"] = min(marks.get("fewest_in", clients), crowd.count())
            await asyncio.sleep(0.1)

    watching = asyncio.create_task(watch())
    server.process.send_signal(signal.SIGTERM)
    await asyncio.get_running_loop().run_in_executor(None, server.process.wait, 120)
    marks["exited_s"] = round(time.monotonic() - t0, 2)
    lobby.start_server(server)
    await lobby.wait_listening(server)
    back = await until(lambda: server.ready() and (other.players("lobby") or 0) >= lobby_before, 120)
    marks["lobby_whole_s"] = round(time.monotonic() - t0, 2)
    # The procedure goes on now; whether the balancer had taken the server
    # back by then is part of the figure.
    watching.cancel()
    marks.setdefault("up_s", None)
    after = [s.players("server") for s in lobby.servers]
    note("lobbyd %d: before %s after %s, %s" % (server.number, before, after, marks))
    return {"server": server.number, "before": before, "after": after, "lobby_before": lobby_before,
            "lobby_whole": back, **marks}


def line_figures(records, margin_before=1.0, margin_after=3.0):
    """Every line said, against every other client in the lobby around its time."""
    intervals = {r["index"]: [(a, b) for a, b in r["in"] if b is not None] for r in records}
    sent = {}
    told = set()
    for r in records:
        sent.update(r["sent"])
        told |= r["told"]
    delivered = told_count = untold = untold_seen_by_none = 0
    misses = 0
    for number, at in sent.items():
        sender = number // LINE_ID
        expected = [r for r in records if r["index"] != sender and any(
            a <= at - margin_before and b >= at + margin_after for a, b in intervals[r["index"]])]
        missing = sum(number not in r["seen"] for r in expected)
        if number in told:
            told_count += 1
        elif missing == 0:
            delivered += 1
        else:
            untold += 1
            misses += missing
            if missing == len(expected):
                untold_seen_by_none += 1
    return {"sent": len(sent), "delivered_to_all": delivered, "told_not_delivered": told_count,
            "lost_untold": untold, "lost_untold_seen_by_none": untold_seen_by_none,
            "missed_deliveries_untold": misses}


def crowd_figures(records):
    outages = [o for r in records for o in r["outages"]]
    refusals, alerts = {}, {}
    for r in records:
        for text in r["refusals"]:
            refusals[text] = refusals.get(text, 0) + 1
        for text in r["alerts"]:
            alerts[text] = alerts.get(text, 0) + 1
    return {
        "clients_lost": sum(r["lost"] for r in records),
        "clients_never_in": sum(not r["in"] for r in records),
        "restarts_ridden": sum(r["restarts"] for r in records),
        "sessions_dropped_untold": sum(r["drops"] for r in records),
        "out_s": {"count": len(outages), "p50": percentile(outages, 50), "p99": percentile(outages, 99),
                  "most": round(max(outages), 3) if outages else None,
                  "mean": round(statistics.mean(outages), 3) if outages else None},
        "login_refusals": refusals, "session_alerts": alerts,
    }


async def rolling(args, lobby):
    names = ["u%d" % i for i in range(args.clients)]
    await seed(lobby, names, [source_address(i) for i in range(args.clients)])
    note("%d accounts made through the servers" % args.clients)
    lobby.start_balancer()
    if not await lobby.wait_balancer_up([s.number for s in lobby.servers]):
        sys.exit("HAProxy did not mark every server up")
    crowd = Crowd(args, lobby)
    await crowd.start()
    t = time.monotonic()
    if not await until(lambda: crowd.count() == args.clients and
                       lobby.servers[0].players("lobby") == args.clients, 300, 0.5):
        note("not everyone logged in: %d of %d" % (crowd.count(), args.clients))
    result = {"logged_in_s": round(time.monotonic() - t, 2), "logged_in": crowd.count(),
              "load_average_before": os.getloadavg()}
    note("%d clients in after %.1f s" % (crowd.count(), result["logged_in_s"]))
    await asyncio.sleep(max(args.settle, 3))  # the lists settle first
    steps = []
    for server in lobby.servers:
        steps.append(await restart_one(lobby, crowd, server, args.clients))
        await asyncio.sleep(args.settle)
    result["steps"] = steps
    result["load_average_after"] = os.getloadavg()
    records = await crowd.stop()
    result.update(crowd_figures(records))
    result["lines"] = line_figures(records)
    return result


async def main_async(args):
    folder = tempfile.mkdtemp(prefix="rolling-restart-")
    note("working in %s" % folder)
    lobby = Lobby(args.build, folder, args.servers, cheap_hashing=True)
    lobby.start_database()
    result = {"clients": args.clients, "servers": args.servers, "parts": args.parts, "talk_every": args.talk_every,
              "cores": os.cpu_count()}
    try:
        await lobby.start_servers()
        if not args.strangers_only:
            result.update(await rolling(args, lobby))
        if not args.no_strangers:
            lobby.stop_servers(signal.SIGINT)
            lobby.cheap_hashing = False  # guesses cost what they cost in the world
            await lobby.start_servers()
            if lobby.balancer is None:
                lobby.start_balancer()
            await lobby.wait_balancer_up([s.number for s in lobby.servers])
            result["strangers"] = await rolling_strangers.run(lobby, args.strangers_seconds, PASSWORD)
    finally:
        lobby.stop()
    print(json.dumps(result, default=list))
    print(json.dumps(result, indent=1, default=list), file=sys.stderr)
    if faults := broken_promises(result):
        sys.exit("not as it must be: %s (the logs are in %s)" % ("; ".join(faults), folder))
    if not args.keep:
        shutil.rmtree(folder, ignore_errors=True)


def broken_promises(result):
    """What no load excuses (the times are figures, not checks): a player
    lost, a line lost untold, a real user refused beside the strangers."""
    faults = []
    for key in ("clients_lost", "clients_never_in", "sessions_dropped_untold"):
        if result.get(key):
            faults.append("%s %d" % (key, result[key]))
    if result.get("lines", {}).get("lost_untold"):
        faults.append("%d lines lost untold" % result["lines"]["lost_untold"])
    for key in ("real_users_alone", "real_users_beside_strangers"):
        failures = result.get("strangers", {}).get(key, {}).get("failures")
        if failures:
            faults.append("%s: %s" % (key, failures))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--clients", type=int, default=2000)
    parser.add_argument("--servers", type=int, default=4)
    parser.add_argument("--parts", type=int, default=8, help="crowd processes")
    parser.add_argument("--arrival-gap", type=float, default=0.5, help="per part, seconds between 25 arrivals")
    parser.add_argument("--talk-every", type=int, default=50, help="every Nth client says a line every 2-3 s")
    parser.add_argument("--settle", type=float, default=0, help="seconds between steps (README waits none)")
    parser.add_argument("--strangers-seconds", type=float, default=30)
    parser.add_argument("--no-strangers", action="store_true")
    parser.add_argument("--keep", action="store_true", help="keep the logs and records of a run that passed")
    parser.add_argument("--strangers-only", action="store_true")
    parser.add_argument("--smoke", action="store_true", help="40 clients on 2 servers, 2 parts, 10 s of strangers")
    args = parser.parse_args()
    if args.smoke:
        args.clients, args.servers, args.parts, args.strangers_seconds = 40, 2, 2, 10
    raise_open_files()  # HAProxy and the servers inherit the limit
    asyncio.run(main_async(args))


if __name__ == "__main__":
    main()
