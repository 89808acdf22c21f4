"""The rolling-restart benchmark's strangers behind the balancer: a password
guesser spraying guesses over ten names from one address, and a flood of
silent connections from another, while real users log in from addresses of
their own. Their login times are measured alone first, then beside the
strangers."""

import asyncio
import os
import time

from rolling_lobby import END, SEP, create_account, identity, login_message

GUESSER = "127.200.0.2"
FLOOD = "127.200.0.1"
REAL_USERS = 30
LOOPS = 5          # real users logging in at once, each every REAL_GAP_S
REAL_GAP_S = 0.5
GUESSING = 4       # the guesser's connections at once
FLOOD_HELD = 300   # silent connections the flood keeps open
FLOOD_RATE = 100   # new ones a second


def real_address(k):
    return "127.201.%d.1" % (1 + k)


async def answer_to_login(port, source, name, password, ident, timeout):
    """(seconds, "ok" or the alert's text) for one login through the balancer."""
    start = time.monotonic()
    try:
        reader, writer = await asyncio.wait_for(
            asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0)), timeout)
    except (OSError, asyncio.TimeoutError) as e:
        return time.monotonic() - start, "connect failed: %s" % type(e).__name__
    try:
        writer.write(login_message(name, password, ident))
        buffer = b""
        while True:
            while END in buffer:
                raw, buffer = buffer.split(END, 1)
                f = raw.split(SEP)
                if f[0] == b"loginok":
                    return time.monotonic() - start, "ok"
                if f[0] == b"alertmsg":
                    return time.monotonic() - start, f[1].decode("cp1252")
            chunk = await asyncio.wait_for(reader.read(65536), max(0.01, start + timeout - time.monotonic()))
            if not chunk:
                return time.monotonic() - start, "closed"
            buffer += chunk
    except (OSError, asyncio.TimeoutError) as e:
        return time.monotonic() - start, "no answer: %s" % type(e).__name__
    finally:
        writer.close()


def tally(answers):
    counts = {}
    for text in answers:
        counts[text] = counts.get(text, 0) + 1
    return counts


def times_of(results):
    ok = sorted(t for t, a in results if a == "ok")

    def pick(p):
        return round(ok[min(len(ok) - 1, int(round(p / 100 * (len(ok) - 1))))], 3) if ok else None

    return {"logins": len(results), "ok": len(ok), "p50_s": pick(50), "p99_s": pick(99),
            "most_s": round(ok[-1], 3) if ok else None,
            "failures": tally(a for _, a in results if a != "ok")}


async def real_users(lobby, ident, password, seconds):
    results = []
    end = time.monotonic() + seconds

    async def loop(j):
        k = j
        while time.monotonic() < end:
            results.append(await answer_to_login(lobby.balancer_port, real_address(k), "real%d" % k, password,
                                                 ident, 10))
            k = (k + LOOPS) % REAL_USERS
            await asyncio.sleep(REAL_GAP_S)

    await asyncio.gather(*(loop(j) for j in range(LOOPS)))
    return times_of(results)


async def guesser(lobby, ident, stop, answers):
    async def loop(j):
        n = j
        while not stop.is_set():
            took, text = await answer_to_login(lobby.balancer_port, GUESSER, "victim%d" % (n % 10),
                                               "guess%d" % n, ident, 60)
            answers.append((time.monotonic(), text, took))
            n += GUESSING

    await asyncio.gather(*(loop(j) for j in range(GUESSING)))


async def flood(lobby, stop, seen):
    held = set()

    async def one():
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", lobby.balancer_port, local_addr=(FLOOD, 0))
        except OSError as e:
            seen["connect failed: " + type(e).__name__] = seen.get("connect failed: " + type(e).__name__, 0) + 1
            return
        opened = time.monotonic()
        held.add(writer)
        seen["peak_open"] = max(seen.get("peak_open", 0), len(held))
        buffer = b""
        try:
            while not stop.is_set():
                chunk = await reader.read(4096)
                if not chunk:
                    break
                buffer += chunk
        except OSError:
            pass
        held.discard(writer)
        writer.close()
        text = buffer.split(SEP)[1].decode("cp1252") if buffer.startswith(b"alertmsg\x00") else "closed silently"
        key = "%s (%s)" % (text, "within 1 s" if time.monotonic() - opened < 1 else "later")
        if not stop.is_set():
            seen[key] = seen.get(key, 0) + 1

    tasks = set()
    while not stop.is_set():
        if len(held) < FLOOD_HELD:
            task = asyncio.create_task(one())
            tasks.add(task)
            task.add_done_callback(tasks.discard)
            seen["opened"] = seen.get("opened", 0) + 1
        await asyncio.sleep(1 / FLOOD_RATE)
    for w in list(held):
        w.close()
    await asyncio.wait(tasks, timeout=5) if tasks else None


async def run(lobby, seconds, password):
    ident = identity(lobby.build)
    servers = lobby.servers
    names = [("real%d" % k, real_address(k)) for k in range(REAL_USERS)]
    names += [("victim%d" % k, "127.202.0.%d" % (1 + k)) for k in range(10)]
    for n, (name, source) in enumerate(names):
        text = await create_account(servers[n % len(servers)].port, source, name, password)
        if not text.startswith("The account"):
            raise SystemExit("account %s not made: %s" % (name, text))
    result = {"hash_cost": "interactive", "load_average_before": os.getloadavg()}
    result["real_users_alone"] = await real_users(lobby, ident, password, seconds / 3)
    stop, guesses, flood_seen = asyncio.Event(), [], {}
    strangers = [asyncio.create_task(guesser(lobby, ident, stop, guesses)),
                 asyncio.create_task(flood(lobby, stop, flood_seen))]
    await asyncio.sleep(2)  # the flood fills its places first
    start = time.monotonic()
    result["real_users_beside_strangers"] = await real_users(lobby, ident, password, seconds)
    result["load_average_during"] = os.getloadavg()
    stop.set()
    await asyncio.wait(strangers, timeout=70)
    waits = sorted(took for _, _, took in guesses)
    result["guesser"] = {"answers": tally(a for _, a, _ in guesses),
                         "answered_while_real_users_logged_in": sum(start <= t for t, _, _ in guesses),
                         "answer_s": {"first": round(guesses[0][2], 3) if guesses else None,
                                      "p50": round(waits[len(waits) // 2], 3) if waits else None,
                                      "most": round(waits[-1], 3) if waits else None}}
    result["flood"] = flood_seen
    result["metrics"] = {s.number: {k: v for k, v in s.metrics().items() if k.startswith(
        ("vintrel_connections_refused_total", "vintrel_logins_total", "vintrel_hash_queue_depth"))}
        for s in servers}
    return result
