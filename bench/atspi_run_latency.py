#!/usr/bin/python3
"""How fast vortanw answers an assistive-technology client and an automation call while a
Nelder-Mead run with 250 variables is on, against the same queries when the program is idle.

The AT-SPI query walks the program's accessible tree and reads every name and every text (what
a screen reader does when it reads a window); the automation call is an Introspect of the
program's /Application object on the session bus. Goal: during the run both within a second,
the query about as fast as when the program is idle, and the run alone as fast as before.
QUERIES=n repeats each query n times (3); SHOT=file.png photographs the screen after the
queries during the run.

Needs an X server with a window manager, xdotool, at-spi2-core and python3-pyatspi (Debian), and
its own session bus, so that the program's bus name and the accessibility bus are private:

    Xvfb :28 -screen 0 1600x1000x24 &  DISPLAY=:28 openbox &
    DISPLAY=:28 dbus-run-session -- /usr/bin/python3 bench/atspi_run_latency.py build/bin/vortanw
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

N = 250
QUERIES = int(os.environ.get("QUERIES", "3"))


def write_project(path):
    # sum of (xi-1)^2: cheap, so that the run makes tens of thousands of calls per second
    f = "+".join("(x%d-1)^2" % i for i in range(1, N + 1))
    lines = ["[VORTAN-4.01]", "n1=%d" % N, "n2=0", "n3=0", "f=" + f]
    lines += ["x%dmin=-2" % i for i in range(1, N + 1)]
    lines += ["x%dmax=2" % i for i in range(1, N + 1)]
    lines += ["x%dst=0" % i for i in range(1, N + 1)]
    with open(path, "w", encoding="latin-1") as out:
        out.write("\r\n".join(lines) + "\r\n")


def find_app(pid, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    return None


def walk(node, texts):
    """Every name and every text below node, as a screen reader reads a window."""
    name = node.get_name()
    if name:
        texts.append(name)
    if "Text" in node.get_interfaces():
        texts.append(Atspi.Text.get_text(node, 0, -1))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, texts)


def window(app, title):
    for i in range(app.get_child_count()):
        w = app.get_child_at_index(i)
        if w is not None and w.get_name() == title:
            return w
    return None


def windows_named(pid, env, name):
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", name],
                              capture_output=True, text=True, env=env).stdout.split())


def run_window(pid, env, before, timeout=30):
    """Whether a window "Optimierung" shows that was not there before the run."""
    end = time.monotonic() + timeout
    while True:
        found = windows_named(pid, env, "^Optimierung$") - before
        if found or time.monotonic() >= end:
            return bool(found)
        time.sleep(0.1)


def atspi_query(app):
    start = time.monotonic()
    texts = []
    walk(app, texts)
    return time.monotonic() - start, len(texts)


def automation_call(bus):
    start = time.monotonic()
    bus.call_sync("org.bvk.Vortanw", "/Application", "org.freedesktop.DBus.Introspectable", "Introspect", None,
                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 600000, None)
    return time.monotonic() - start


def measure(label, app, bus):
    d = [automation_call(bus) for _ in range(QUERIES)]
    a = [atspi_query(app) for _ in range(QUERIES)]
    print("%-12s automation call: %s s   AT-SPI query (%d texts): %s s" %
          (label, " ".join("%.3f" % t for t in d), a[0][1], " ".join("%.3f" % t for t, _ in a)), flush=True)


class RunWatch(threading.Thread):
    """Notes when the run window goes away."""

    def __init__(self, pid, env, before):
        super().__init__(daemon=True)
        self.pid, self.env, self.before, self.ended = pid, env, before, None
        self.started = time.monotonic()

    def run(self):
        while run_window(self.pid, self.env, self.before, 0):
            time.sleep(0.2)
        self.ended = time.monotonic()


class Program:
    """vortanw with the project, on the accessibility bus; its main window in front."""

    def __init__(self, program, project, env):
        # A second parameter, ignored at a first start, spares the file-type question.
        self.proc = subprocess.Popen([program, project, "/loadextern"], env=env)
        self.env = env
        self.app = find_app(self.proc.pid, 30)
        if self.app is None:
            self.close()
            sys.exit("vortanw did not show up on the accessibility bus")
        end = time.monotonic() + 30
        while window(self.app, "VORTAN") is None and time.monotonic() < end:
            time.sleep(0.2)
        time.sleep(2)

    def start_run(self):
        """F7; returns the watch of the run window."""
        pid = self.proc.pid
        wid = subprocess.run(["xdotool", "search", "--sync", "--pid", str(pid), "--name", "^VORTAN"],
                             capture_output=True, text=True, env=self.env).stdout.split()
        subprocess.run(["xdotool", "windowactivate", "--sync", wid[0]], env=self.env)
        before = windows_named(pid, self.env, "^Optimierung$")
        subprocess.run(["xdotool", "key", "F7"], env=self.env)
        # The run window is looked for on the X server: the accessibility bus is what is measured.
        if not run_window(pid, self.env, before):
            self.close()
            sys.exit("the run window did not open")
        watch = RunWatch(pid, self.env, before)
        watch.start()
        return watch

    def calls(self):
        texts = []
        walk(self.app, texts)
        return next((t.split(":")[1].strip() for t in texts if t.startswith("F(X)-Aufrufe:")), "?")

    def close(self):
        self.proc.kill()
        self.proc.wait()


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/vortanw")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    Atspi.set_timeout(600000, 600000)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    with tempfile.TemporaryDirectory() as tmp:
        env["HOME"] = tmp
        project = os.path.join(tmp, "p250.vtw")
        write_project(project)

        # The run alone: its length and its F(X) calls.
        p = Program(program, project, env)
        try:
            measure("idle", p.app, bus)
            watch = p.start_run()
            watch.join()
            seconds = watch.ended - watch.started
            calls = p.calls()
            print("run alone    %.1f s, %s F(X) calls, %.0f calls per second" %
                  (seconds, calls, float(calls) / seconds if calls.isdigit() else 0), flush=True)
        finally:
            p.close()

        # The same run again, asked while it is on.
        p = Program(program, project, env)
        try:
            watch = p.start_run()
            time.sleep(1)
            measure("during run", p.app, bus)
            if os.environ.get("SHOT"):
                subprocess.run(["import", "-window", "root", os.environ["SHOT"]], env=env)
            if watch.ended is not None:
                print("the run ended %.1f s into the measurement: these figures are not all from a run" %
                      (watch.ended - watch.started))
            else:
                print("the run was still on after the measurement")
        finally:
            p.close()


if __name__ == "__main__":
    main()
