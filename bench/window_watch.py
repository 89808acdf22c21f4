#!/usr/bin/env python3
"""Notes the moment each top-level window of an X display is mapped.

  window_watch.py DISPLAY     one JSON line a mapped window on stdout:
                              {"t": monotonic, "window": id, "name": ...}

With no window manager the program's windows are children of the root
window, so selecting SubstructureNotify on the root brings a MapNotify for
each as the X server maps it; this blocks in XNextEvent (libX11 through
ctypes) and writes time.monotonic() as the event is read. It is a process
of its own because libX11 ends the process when its display goes away.
MapWatcher runs it and collects what it writes.
"""

import ctypes
import ctypes.util
import json
import subprocess
import sys
import threading
import time

_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class _MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", _MapEvent), ("pad", ctypes.c_long * 24)]


def _xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    return x


def watch(display):
    x = _xlib()
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        sys.exit("cannot open display %s" % display)
    x.XSelectInput(dpy, x.XDefaultRootWindow(dpy), _SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(dpy)
    print(json.dumps({"ready": True}), flush=True)
    event = _Event()
    while True:
        x.XNextEvent(dpy, ctypes.byref(event))
        if event.type != _MAP_NOTIFY:
            continue
        when = time.monotonic()
        name = ctypes.c_char_p()
        title = ""
        if x.XFetchName(dpy, event.map.window, ctypes.byref(name)) and name.value:
            title = name.value.decode("latin-1")
            x.XFree(name)
        print(json.dumps({"t": when, "window": event.map.window, "name": title}), flush=True)


class MapWatcher:
    """window_watch.py on a display, as a child process stopped with it."""

    def __init__(self, display, started, timeout_s=10.0):
        self._proc = started.add("window-watch", subprocess.Popen(
            [sys.executable, __file__, display], stdout=subprocess.PIPE, stdin=subprocess.DEVNULL))
        if not json.loads(self._proc.stdout.readline() or "{}").get("ready"):
            raise RuntimeError("window_watch.py could not watch %s" % display)
        self._cond = threading.Condition()
        self.mapped = []  # (monotonic, window id, name)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self._proc.stdout:
            got = json.loads(line)
            with self._cond:
                self.mapped.append((got["t"], got["window"], got["name"]))
                self._cond.notify_all()

    def wait_for(self, name, after, timeout_s):
        """The first window called `name` mapped at or after monotonic time
        `after`: (time, window id), or None when none is within the time."""
        deadline = time.monotonic() + timeout_s
        with self._cond:
            while True:
                for when, window, title in self.mapped:
                    if when >= after and title == name:
                        return when, window
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._cond.wait(left)


if __name__ == "__main__":
    watch(sys.argv[1])
