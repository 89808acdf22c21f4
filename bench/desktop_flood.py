#!/usr/bin/env python3
"""The desktop chat flood: the real vintrel client under Xvfb, beside
HexChat measured by the peers' driver, runs interleaved.

  scripts/private-network bench/desktop_flood.py --peers DIR --out DIR [--runs 3]
      [--sizes 100000,1000000] [--scrollback 200000]
      [--client NAME=PROGRAM_FOLDER ...] [--no-hexchat]

The client always connects to the built-in lobby port, so the flood server
takes 16246 on the loopback: run this in a network namespace of its own
(scripts/private-network), where no other lobby server holds it. Each
--client is a build's program folder (build/program: vintrel, Music,
home); the default is this tree's build. For each run, each client in turn
gets its own Xvfb, its own lobby_flood.py server and a fresh per-user
settings folder; then HexChat gets one run of the peers' bench_hexchat.py.

Per client and flood size, in one session (the log keeps --scrollback
lines, as HexChat's text_max_lines):
  shown_s      first flood byte written -> the prompt box sent after the
               flood is mapped on screen (MapNotify of a window named as the
               lobby, seen by window_watch.py); the box is then answered
               and its reply, carrying the flood's size, confirms it
  lines_per_s  N / shown_s
  cpu_to_shown_s, cpu_s
               the client's utime+stime from just before the flood until
               the box is mapped, and until the client is idle again
  settle_s     first flood byte -> the client idle again (after the answer)
  xvfb_cpu_s   Xvfb's CPU over the same span
  rss_mb, hwm_mb
               the client's VmRSS once idle, and its peak VmHWM
The client runs with ShowTimes on (HexChat shows time stamps by default),
music and sounds off, and everything else at its defaults.
"""

import argparse
import datetime
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window_watch import MapWatcher  # noqa: E402

SERVER_NAME = "FloodLobby"
LOBBY_PORT = 16246  # built into the client


def peers_module(folder):
    sys.path.insert(0, os.path.abspath(folder))
    import bench_hexchat  # noqa: E402
    return bench_hexchat


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def program_folder(tmp, build, port):
    """A private program folder: a copy of the executable (it takes its
    folder from where it really lies), its read-only folders linked, and a
    config.ini with music and sounds off (and the flood server's address)."""
    folder = os.path.join(tmp, "program")
    os.makedirs(folder)
    shutil.copy2(os.path.join(build, "vintrel"), folder)
    for shared in ("Music", "home", "vintrel-webengine.so", "vintrel-audio.so"):
        if os.path.exists(os.path.join(build, shared)):
            os.symlink(os.path.join(os.path.abspath(build), shared), os.path.join(folder, shared))
    with open(os.path.join(folder, "config.ini"), "w") as f:
        f.write("[MUSIC]\nMusic=0\nLoop=0\n[SOUND]\nSound=0\n[IPCONFIG]\nIP=127.0.0.1\n"
                "PORT=%d\n[Remember]\nRemember=0\nName=\nPassword=\nAutoLogin=0\n" % port)
    return folder


def settings(env, scrollback):
    folder = os.path.join(env["XDG_CONFIG_HOME"], "Vintrel")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Vintrel.conf"), "w") as f:
        f.write("[Preferences]\nScrollbackLines=%d\nShowTimes=true\n" % scrollback)
    return {"ScrollbackLines": scrollback, "ShowTimes": True, "Music": 0, "Sound": 0}


def wait_for_window(peers, display, pattern, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ids = peers.xdotool(display, "search", "--onlyvisible", "--name", pattern).split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    raise TimeoutError("no window %r within %.0f s" % (pattern, timeout_s))


def one_run(peers, args, label, build, run, out):
    started = peers.Started()
    tmp = tempfile.mkdtemp(prefix="vintrelflood-", dir="/tmp")
    stem = "%s_run%d" % (label, run)
    log = open(os.path.join(out, stem + ".log"), "w")
    result = {"client": label, "build": os.path.abspath(build), "run": run, "floods": [],
              "load_before": load_average()}
    try:
        xvfb, display = peers.start_xvfb(started, log)
        watcher = MapWatcher(display, started)
        server = peers.FloodServer(started, log, [sys.executable, os.path.join(HERE, "lobby_flood.py"),
                                                  "--port", str(LOBBY_PORT), "--accept-timeout", "60"])
        port = server.next_event("listening", 10)["port"]
        folder = program_folder(tmp, build, port)
        env = peers.gui_env(tmp, display)
        env.update({"QT_QPA_PLATFORM": "xcb", "SDL_AUDIODRIVER": "dummy"})
        result["settings"] = settings(env, args.scrollback)
        proc = started.add(label, subprocess.Popen([os.path.join(folder, "vintrel")], env=env, cwd=folder,
                                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log))
        pid = proc.pid
        server.next_event("connected", 60)
        # The splash gives way to the login window; the server's login
        # confirmation then shows the lobby.
        wait_for_window(peers, display, "^Login - Vintrel$", 30)
        server.command("session")
        server.next_event("joined", 10)
        wait_for_window(peers, display, "^%s - Main Lobby" % SERVER_NAME, 30)
        peers.wait_idle(pid, quiet_s=1.0, max_s=30)
        result["rss_mb_before"] = status_kb(pid, "VmRSS") / 1024
        for n in args.sizes:
            c0, x0 = peers.cpu_ticks(pid), peers.cpu_ticks(xvfb.pid)
            server.command("flood %d %d" % (n, args.flood_timeout))
            ev = server.next_event("flood", args.flood_timeout + 60)
            seen = watcher.wait_for(SERVER_NAME, ev["t0_monotonic"], args.flood_timeout)
            if seen is None:
                raise RuntimeError("the prompt box after %d lines never showed" % n)
            c_shown = peers.cpu_ticks(pid)
            shown_s = seen[0] - ev["t0_monotonic"]
            shot = os.path.join(out, "screenshot_%s_%d.png" % (stem, n))
            subprocess.run(["import", "-display", display, "-window", "root", shot],
                           timeout=60, stdout=log, stderr=log)
            result.setdefault("screenshots", []).append(os.path.basename(shot))
            peers.xdotool(display, "windowfocus", "--sync", str(seen[1]))
            peers.xdotool(display, "key", "Return")
            reply = server.next_event("reply", 120)
            if not reply.get("ok"):
                raise RuntimeError("no answer to the prompt after %d lines: %s" % (n, reply))
            t_idle = peers.wait_idle(pid, quiet_s=args.quiet, max_s=args.flood_timeout)
            c1, x1 = peers.cpu_ticks(pid), peers.cpu_ticks(xvfb.pid)
            rec = {"n": n, "shown_s": shown_s, "lines_per_s": n / shown_s,
                   "write_done_s": ev["write_done_s"], "bytes": ev["bytes"],
                   "reply_s": reply["reply_s"], "answer": reply["answer"],
                   "cpu_to_shown_s": (c_shown - c0) / peers.CLK_TCK, "cpu_s": (c1 - c0) / peers.CLK_TCK,
                   "settle_s": (t_idle - ev["t0_monotonic"]) if t_idle else None,
                   "xvfb_cpu_s": (x1 - x0) / peers.CLK_TCK,
                   "rss_mb": status_kb(pid, "VmRSS") / 1024, "hwm_mb": status_kb(pid, "VmHWM") / 1024}
            result["floods"].append(rec)
            print("  %-12s N=%-8d shown %.3fs  %9.0f lines/s  cpu %.2fs (to shown %.2fs)  RSS %.1f MB"
                  " (peak %.1f)" % (label, n, shown_s, rec["lines_per_s"], rec["cpu_s"], rec["cpu_to_shown_s"],
                                    rec["rss_mb"], rec["hwm_mb"]))
            sys.stdout.flush()
        result["windows_mapped"] = [[t, w, name] for t, w, name in watcher.mapped]
        peers.stop_pid(pid)
        started.stop(label, proc)
        server.quit()
    finally:
        started.stop_all()
        log.close()
        shutil.rmtree(tmp, ignore_errors=True)
    result["load_after"] = load_average()
    return result


def hexchat_run(args, run, out):
    folder = os.path.join(out, "hexchat-%d" % run)
    load = load_average()
    subprocess.run([sys.executable, os.path.join(args.peers, "bench_hexchat.py"), "--runs", "1",
                    "--sizes", ",".join(map(str, args.sizes)), "--scrollback", str(args.scrollback),
                    "--out", folder], timeout=3 * args.flood_timeout,
                   stdout=open(folder + ".log", "w"), stderr=subprocess.STDOUT)
    with open(os.path.join(folder, "results.json")) as f:
        got = json.load(f)["runs"]["hexchat"][0]
    got.update({"load_before": load, "load_after": load_average()})
    for rec in got["floods"]:
        print("  %-12s N=%-8d pong  %.3fs  %9.0f lines/s  cpu %.2fs (to pong %.2fs)  RSS %.1f MB"
              % ("hexchat", rec["n"], rec["pong_s"], rec["lines_per_s"], rec["cpu_s"], rec["cpu_to_pong_s"],
                 rec["rss_mb"]))
    return got


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--peers", required=True, help="the folder of bench_hexchat.py")
    ap.add_argument("--out", required=True)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--sizes", default="100000,1000000")
    ap.add_argument("--scrollback", type=int, default=200000)
    ap.add_argument("--client", action="append", default=[], metavar="NAME=PROGRAM_FOLDER")
    ap.add_argument("--no-hexchat", dest="hexchat", action="store_false")
    ap.add_argument("--quiet", type=float, default=0.5, help="seconds without CPU use that count as idle")
    ap.add_argument("--flood-timeout", type=int, default=600)
    args = ap.parse_args()
    args.sizes = [int(s) for s in args.sizes.split(",")]
    if not 1 <= args.runs <= 10:
        ap.error("--runs must be 1..10")
    clients = [c.split("=", 1) for c in args.client] or [["vintrel", os.path.join(HERE, "..", "build", "program")]]
    peers = peers_module(args.peers)
    os.makedirs(args.out, exist_ok=True)
    runs = {name: [] for name, _ in clients}
    if args.hexchat:
        runs["hexchat"] = []
    for run in range(1, args.runs + 1):
        print("run %d (load average %s)" % (run, load_average()))
        for name, build in clients:
            runs[name].append(one_run(peers, args, name, build, run, args.out))
        if args.hexchat:
            runs["hexchat"].append(hexchat_run(args, run, args.out))
    medians = {}
    for name, results in runs.items():
        time_key = "pong_s" if name == "hexchat" else "shown_s"
        medians[name] = []
        for n in args.sizes:
            recs = [f for r in results for f in r["floods"] if f["n"] == n]
            med = lambda key: statistics.median(x[key] for x in recs if x.get(key) is not None)  # noqa: E731
            medians[name].append({"n": n, "runs": len(recs), "seconds": med(time_key), "lines_per_s": med("lines_per_s"),
                                  "cpu_s": med("cpu_s"), "rss_mb": med("rss_mb"),
                                  "seconds_all": [x[time_key] for x in recs]})
            print("%-12s N=%-8d median %.3f s (%s)  %.0f lines/s  cpu %.2f s  RSS %.1f MB"
                  % (name, n, medians[name][-1]["seconds"], ", ".join("%.3f" % s for s in medians[name][-1]["seconds_all"]),
                     medians[name][-1]["lines_per_s"], medians[name][-1]["cpu_s"], medians[name][-1]["rss_mb"]))
    meta = {"date": datetime.datetime.now().isoformat(timespec="seconds"), "sizes": args.sizes,
            "scrollback": args.scrollback, "clients": clients, "cpus": os.cpu_count()}
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump({"meta": meta, "runs": runs, "median": medians}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
