#!/usr/bin/env python3
"""Memory of the workbench with long objectives, measured on the running program.

    bench/vortan_formelspeicher.py [--chain-kb 300] [--gdb] [path/to/vortanw]

Starts the program on a private X server (Xvfb, with openbox when installed) and a private
session bus, from a copy of its program folder so that no settings of the build tree change.
For each project a fresh process: its resident size (RSS) empty, 5 s after the project opened
with its graphic window (and the peak), and after "Datei / Alles schließen". Projects: a short
objective, the same variables with 3,000 SIN*COS terms, and a product chain x1*x2+x1*x2+...
of --chain-kb kilobytes, for which the time until the program answers is given.
With --gdb the closed process is asked (through gdb) how much of its heap is still in use and
how big it gets when the allocator gives every free page back (malloc_trim), which tells
memory that is cached from memory that is held.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def term(k):
    return "SIN(%d.5*x1)*COS(0.%d*x2)" % (k % 97, k % 89)


def write_project(path, objective):
    lines = ["[VORTAN-4.01]", "n1=2", "n2=0", "n3=0", "f=" + objective, "x1min=-1", "x2min=-1",
             "x1max=1", "x2max=1", "x1st=0", "x2st=0"]
    with open(path, "w", newline="") as f:
        f.write("".join(l + "\r\n" for l in lines))


def rss_kb(pid, key="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, limit=120.0):
    """Until the process used almost no processor time for 1.5 s."""
    end = time.monotonic() + limit
    last, quiet = cpu_ticks(pid), 0
    while time.monotonic() < end:
        time.sleep(0.25)
        now = cpu_ticks(pid)
        quiet = quiet + 1 if now - last <= 1 else 0
        last = now
        if quiet >= 6:
            return True
    return False


class Session:
    def __init__(self, program, work):
        self.work = work
        self.procs = []
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        self.display = ":" + xvfb.stdout.readline().decode().strip()
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        self.bus_pid = int(out[1])
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=out[0], QT_QPA_PLATFORM="xcb",
                        XDG_RUNTIME_DIR=os.path.join(work, "run"))
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        if shutil.which("openbox"):
            self.procs.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        # A program folder of its own: the settings are written beside the program.
        folder = os.path.join(work, "programm")
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(program, folder)
        help_folder = os.path.join(os.path.dirname(program), "hilfe")
        if os.path.isdir(help_folder) and not os.path.isdir(os.path.join(folder, "hilfe")):
            shutil.copytree(help_folder, os.path.join(folder, "hilfe"))
        self.program = os.path.join(folder, os.path.basename(program))

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.split()

    def windows(self, pid):
        return self.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "^VORTAN$")

    def start(self):
        self.log = os.path.join(self.work, "stderr.txt")
        with open(self.log, "w") as log:
            p = subprocess.Popen([self.program, "--automation"], env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        end = time.monotonic() + 30
        while not self.windows(p.pid):
            if time.monotonic() > end:
                raise RuntimeError("the program shows no window")
            time.sleep(0.1)
        wait_idle(p.pid)
        return p

    def open(self, path):
        # A second start hands the file to the running program and ends.
        subprocess.run([self.program, path], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)

    def close_all(self, pid):
        main = self.windows(pid)[0]
        self.xdotool("windowactivate", "--sync", main)
        self.xdotool("key", "alt+d")
        time.sleep(0.3)
        self.xdotool("key", "a")

    def stop(self, p):
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

    def end(self):
        for p in reversed(self.procs):
            p.terminate()
            p.wait()
        os.kill(self.bus_pid, 15)


def heap_report(pid, log):
    """Heap bytes in use (the allocator's own statistics, written to the program's standard error)
    and the RSS after malloc_trim, both called through gdb."""
    size = os.path.getsize(log)
    subprocess.run(["gdb", "-q", "-p", str(pid), "-batch", "-ex", "call (void) malloc_stats()",
                    "-ex", "call (void) malloc_trim(0)"], capture_output=True, timeout=120)
    with open(log, errors="replace") as f:
        f.seek(size)
        lines = f.read().splitlines()
    in_use = -1
    for i, line in enumerate(lines):
        if line.startswith("Total (incl. mmap)") and i + 2 < len(lines):
            in_use = int(lines[i + 2].split("=")[1]) // 1024
    return in_use, rss_kb(pid)


def mb(kb):
    return "%6.1f MB" % (kb / 1024.0)


def project_run(session, name, path, use_gdb):
    p = session.start()
    empty = rss_kb(p.pid)
    if use_gdb:
        print("%-22s heap in use when empty %s" % (name, mb(heap_report(p.pid, session.log)[0])))
        empty = rss_kb(p.pid)
    session.open(path)
    time.sleep(5)
    open5 = rss_kb(p.pid)
    peak = rss_kb(p.pid, "VmHWM")
    session.close_all(p.pid)
    time.sleep(1)
    wait_idle(p.pid)
    closed = rss_kb(p.pid)
    print("%-22s empty %s  open (5 s) %s  peak %s  closed %s  (closed - empty %s)"
          % (name, mb(empty), mb(open5), mb(peak), mb(closed), mb(closed - empty)))
    if use_gdb:
        in_use, trimmed = heap_report(p.pid, session.log)
        print("%-22s heap in use after closing %s, RSS after malloc_trim %s" % ("", mb(in_use), mb(trimmed)))
    session.stop(p)
    return empty, open5, closed


def chain_run(session, path, size_kb):
    p = session.start()
    empty = rss_kb(p.pid)
    t0 = time.monotonic()
    session.open(path)
    # The answer: a message box (a second window named VORTAN) once the program has become idle;
    # the time is that of its last busy moment.
    answer, busy, ticks = "no answer", t0, cpu_ticks(p.pid)
    while time.monotonic() - t0 < 120:
        time.sleep(0.02)
        now = cpu_ticks(p.pid)
        if now != ticks:
            ticks, busy = now, time.monotonic()
        elif time.monotonic() - busy > 0.5 and len(session.windows(p.pid)) > 1:
            answer = "message"
            break
    took = busy - t0
    peak = rss_kb(p.pid, "VmHWM")
    print("%-22s %s after %.2f s (including the hand-over of the file), peak %s above empty"
          % ("chain %d KB" % size_kb, answer, took, mb(peak - empty)))
    session.stop(p)
    return answer == "message" and took <= 1.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "build", "bin", "vortanw"))
    ap.add_argument("--chain-kb", type=int, default=300)
    ap.add_argument("--gdb", action="store_true")
    a = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "dbus-daemon"):
        if not shutil.which(tool):
            sys.exit("missing: " + tool)
    with tempfile.TemporaryDirectory() as work:
        short = os.path.join(work, "kurz.vtw")
        long3000 = os.path.join(work, "lang.vtw")
        chain = os.path.join(work, "kette.vtw")
        write_project(short, term(1))
        write_project(long3000, "+".join(term(k) for k in range(1, 3001)))
        write_project(chain, "+".join(["x1*x2"] * (a.chain_kb * 1000 // 6)))
        session = Session(os.path.abspath(a.program), work)
        try:
            e1, s5, c1 = project_run(session, "short objective", short, a.gdb)
            e2, l5, c2 = project_run(session, "3000 terms", long3000, a.gdb)
            print("%-22s %s" % ("3000 terms - short", mb(l5 - s5)))
            goals = [("3000 terms at most 60 MB above the short objective", l5 - s5 <= 60 * 1024),
                     ("closed within 20 MB of empty", max(c1 - e1, c2 - e2) <= 20 * 1024)]
            if a.chain_kb > 0:
                goals.append(("chain answered within a second", chain_run(session, chain, a.chain_kb)))
            for text, met in goals:
                print("goal %-52s %s" % (text, "met" if met else "MISSED"))
        finally:
            session.end()


if __name__ == "__main__":
    main()
