#!/usr/bin/env python3
"""Pellowin end to end, the way a person uses it.

Starts a private X display (Xvfb) with a window manager (openbox), and a
private CUPS server whose default queue keeps every job's data exactly as the
program sent it, then drives the real pellowin binary through its real
windows, menus and print dialog with xdotool, and checks what reaches the
printer and what is left on disk.

Debian confines every cupsd with an AppArmor profile (usr.sbin.cupsd): it may
use the user's own files under /tmp and run only the system's CUPS programs.
So the private server's configuration, spool, logs and job output live in a
folder of their own under /tmp, removed at the end, and its queue keeps each
job through the system's pass-through filter and a file: device, with no
backend of ours.

The run is made of named steps, in a fixed order. --steps names the ones to
run; the others are listed as not run at the end. Nothing is skipped for want
of a tool: when Xvfb or CUPS cannot be started, the run fails and says why.
Everything the run leaves (screenshots, the program's output, CUPS logs, the
print jobs) is kept under --work for a person to look at; the CUPS logs and
jobs are copied there from /tmp when the run ends.
"""

import argparse
import http.server
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

# Name, what it shows, and the steps it builds on.
STEPS = [
    ("start", "with no settings file the window \"Pellowin\" appears; screenshot", []),
    ("position", "the window opens at top 70, left 50", ["start"]),
    ("test-print", "\"Test\" and the print dialog give one page: a full US Letter card sheet", ["start"]),
    ("batch", "new labels, \"A4\", \"5 Sheets\", File > \"Print Batch\" give five A4 card sheets", ["start"]),
    ("quit", "Ctrl+Q closes the window and ends the program", ["start"]),
    ("clean-exit", "every run ends with status 0 and no sanitizer report", ["quit"]),
    ("settings-file", "\"pellowin.txt\" holds the six lines with the new choices", ["batch", "quit"]),
    ("restart-print", "a second run opens where the first closed and prints an A4 test sheet with the saved labels",
     ["settings-file", "test-print"]),
    ("update-check", "the update check against a local server reports the current version", ["quit"]),
    ("print-system", "with the queue refusing jobs, and with the CUPS server stopped while the print dialog is "
     "open, a message box names the queue and the print system's reason and no job exists; a paused queue holds "
     "the job and prints it once resumed, with no message, as an accepting queue does", ["test-print", "quit"]),
    ("close-box", "with the help window open, the main window's close box ends the program with status 0 "
     "and saves the settings", ["start"]),
    ("off-screen", "a saved place far off the screen opens with the window's frame wholly on it, and that "
     "place is saved", ["start"]),
    ("update-moved", "a server that answers \"301 Moved Permanently\" gives the update check's error message, "
     "never an upgrade offer", ["update-check"]),
    ("wide-labels", "a Japanese and a mixed label of 16 characters print in full, on the paper and centred "
     "over the cards", ["start"]),
    ("odd-settings", "a missing preferences folder is made 0700; a Latin-1 file without a position, with a batch "
     "size and a layout the menus lack and a 98 KiB colour opens at the default place, prints the labels' letters "
     "on one US Letter sheet and is saved back whole as UTF-8; a link to a pipe stays", ["test-print", "quit"]),
    ("signal", "SIGTERM with the print dialog open ends the program with status 0 and saves the settings with "
     "the window's last position", ["start"]),
    ("display-lost", "the X server stopping under the program (a display of its own) ends it without a crash, "
     "the settings saved with the window's last position", ["start"]),
    ("picture", "\"Get Image\" through the file dialog shows a one-bit PNG from optipng and an AVIF from heif-enc "
     "in the free square with their colours, and a test sheet prints the AVIF's colours", ["start", "test-print"]),
]
STEP_NAMES = [s[0] for s in STEPS]

# The control panel's client area and controls (left, top, width, height), as
# its layout places them; the menu bar sits above the client area.
CLIENT_HEIGHT = 195
CLIENT_WIDTH = 434
TOP_LABEL_FIELD = (20, 46, 131, 22)
BOTTOM_LABEL_FIELD = (163, 46, 131, 22)
TEST_BUTTON = (117, 155, 80, 20)
GET_IMAGE_BUTTON = (326, 155, 80, 20)
FREE_SQUARE = (314, 36, 100, 100)  # the preview of the free square's picture

# Menus by keyboard: Alt+F opens File, each Right moves one menu on and opens
# it with its first item chosen, each Down moves one item down.
MENU_FILE, MENU_EDIT, MENU_BATCH_SIZE, MENU_FORMAT, MENU_UPDATE, MENU_HELP = range(6)

NEW_TOP_LABEL = "Spring Fair"
NEW_BOTTOM_LABEL = "Hall B"
CLOSE_BOX_TOP_LABEL = "Closed By Box"
# Sixteen characters each, wider than the label tables count: full-width
# characters take a full em. The top one fits only at a smaller size.
WIDE_TOP_LABEL = "第一回春祭りビンゴ大会東京会場！"
WIDE_BOTTOM_LABEL = "Bingo 春祭り大会東京会場！"
SIGNAL_TOP_LABEL = "Ended By Signal"
LOST_DISPLAY_TOP_LABEL = "Display Gone"
# Where those two steps move the main window's frame (left, top): each
# somewhere else, so neither finds its position saved by the other.
SIGNAL_FRAME = (310, 140)
LOST_DISPLAY_FRAME = (260, 180)

QUEUE = "pellowin-e2e"
# A PostScript printer description that hands PDF to CUPS's own pass-through
# filter, so the file: device receives each job byte for byte as sent.
KEEPER_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PELLOWIN.PPD"
*Manufacturer: "Pellowin"
*Product: "(Pellowin job keeper)"
*ModelName: "Pellowin end-to-end job keeper"
*ShortNickName: "Pellowin job keeper"
*NickName: "Pellowin end-to-end job keeper"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: ""
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
"""
# What cupsd runs for the queue: its helper and the filter, both where the
# AppArmor profile lets it run them.
CUPS_PROGRAMS = {"/usr/lib/cups/daemon/cups-exec": "cups-daemon", "/usr/lib/cups/filter/gziptoany": "cups-core-drivers"}

COLUMN_RANGES = {"B": (1, 15), "I": (16, 30), "N": (31, 45), "G": (46, 60), "O": (61, 75)}

SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")

TIMEOUT_WINDOW = 60
TIMEOUT_JOB = 120


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def tail(path, lines=30):
    try:
        text = Path(path).read_text(errors="replace").splitlines()
    except OSError as e:
        return f"({path} unreadable: {e})"
    return "\n".join(text[-lines:])


def log(message):
    print(f"e2e: {message}", flush=True)


def wait_until(what, predicate, timeout, interval=0.2):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Session:
    def __init__(self, args):
        self.args = args
        self.work = Path(args.work).resolve()
        self.procs = []  # (name, Popen), stopped in reverse order at the end
        self.exits = []  # (run name, exit status, log path) of every program run
        self.http_requests = []
        self.http_moved = False  # the server answers as a site moved to https
        self.http_server = None
        self.http_port = None
        self.private = None

    # ---- set-up -------------------------------------------------------

    def prepare(self):
        if self.work.exists():
            shutil.rmtree(self.work)
        self.work.mkdir(parents=True)
        self.home = self.work / "home"
        self.config = self.home / ".config"
        self.runtime = self.work / "runtime"
        for d in (self.config, self.runtime):
            d.mkdir(parents=True)
        self.runtime.chmod(0o700)
        # The CUPS server's own folder. Under /tmp itself, whatever TMPDIR
        # says: the AppArmor profile lets cupsd use the user's files there
        # ("owner /tmp/** rwkl") and not in a home folder or build tree. When
        # cupsd runs as root its filters run as "lp", who must reach the spool.
        self.private = Path(tempfile.mkdtemp(prefix="pellowin-e2e-", dir="/tmp"))
        self.private.chmod(0o711)
        self.jobs = self.private / "jobs"
        self.jobs.mkdir()
        missing = [f"{tool} (Debian package {package})" for tool, package in
                   (("Xvfb", "xvfb"), ("openbox", "openbox"), ("wmctrl", "wmctrl"), ("xdotool", "xdotool"),
                    ("xwininfo", "x11-utils"), ("xprop", "x11-utils"), ("import", "imagemagick"), ("cupsd", "cups-daemon"), ("lpadmin", "cups-client"),
                    ("lpstat", "cups-client"), ("pdftotext", "poppler-utils"), ("pdfinfo", "poppler-utils"),
                    ("pdfimages", "poppler-utils"), ("convert", "imagemagick"), ("heif-enc", "libheif-examples"),
                    ("optipng", "optipng"))
                   if not shutil.which(tool)]
        missing += [f"{path} (Debian package {package})" for path, package in CUPS_PROGRAMS.items()
                    if not os.access(path, os.X_OK)]
        if missing:
            fail("not installed: " + ", ".join(missing) + " (tools/deps test installs them)")

    def spawn(self, name, argv, env=None, logdir=None, **kw):
        logfile = open((logdir or self.work) / f"{name}.log", "w")
        proc = subprocess.Popen(argv, env=env, stdout=logfile, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        logfile.close()
        self.procs.append((name, proc))
        return proc

    def start_xvfb(self, name="xvfb"):
        """Starts an X server and makes it the display that the run works on; returns its process."""
        read_end, write_end = os.pipe()
        proc = self.spawn(name, ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while b"\n" not in number and time.monotonic() < deadline and proc.poll() is None:
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 32)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            fail("Xvfb did not start:\n" + tail(self.work / f"{name}.log"))
        self.display = ":" + number.decode().strip()
        self.xenv = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.display, "LC_ALL": "C"}
        geometry = self.x("getdisplaygeometry")
        log(f"X display {self.display} ({geometry})")
        return proc

    def start_wm(self, name="openbox"):
        # openbox with Debian's default configuration; its own home keeps
        # whatever it writes apart from the program's settings.
        wm_home = self.work / f"{name}-home"
        wm_home.mkdir()
        proc = self.spawn(name, ["openbox", "--sm-disable"], env=dict(self.xenv, HOME=str(wm_home)))

        def managing():
            if proc.poll() is not None:
                fail(f"openbox ended with status {proc.returncode}:\n" + tail(self.work / f"{name}.log"))
            r = subprocess.run(["wmctrl", "-m"], env=self.xenv, capture_output=True, text=True)
            return r.returncode == 0 and "Openbox" in r.stdout

        wait_until("openbox to manage the display", managing, 30)
        log("window manager: openbox")

    def start_cups(self):
        cups = self.private / "cups"
        etc, spool, cache, state, logs = (cups / d for d in ("etc", "spool", "cache", "state", "logs"))
        for d in (etc, spool / "tmp", cache, state, logs):
            d.mkdir(parents=True)
        self.cups_logs = logs
        self.job_file = self.private / "job.pdf"
        ppd = cups / "pellowin-e2e.ppd"
        ppd.write_text(KEEPER_PPD)

        self.cups_socket = cups / "cups.sock"
        user_lines = ""
        if os.getuid() != 0:
            import grp
            import pwd
            user_lines = (f"User {pwd.getpwuid(os.getuid()).pw_name}\n"
                          f"Group {grp.getgrgid(os.getgid()).gr_name}\n")
        # ServerBin is the system's: the profile runs nothing from elsewhere.
        # FileDevice lets the queue's device be a file, which cupsd opens itself.
        (cups / "cups-files.conf").write_text(f"""ServerRoot {etc}
RequestRoot {spool}
TempDir {spool}/tmp
CacheDir {cache}
StateDir {state}
ServerBin /usr/lib/cups
ErrorLog {logs}/error_log
AccessLog {logs}/access_log
PageLog {logs}/page_log
Printcap {cups}/printcap
FileDevice Yes
CreateSelfSignedCerts no
{user_lines}""")
        # One log that is never rotated away, so a failure can name its cause.
        (cups / "cupsd.conf").write_text(f"""LogLevel debug
MaxLogSize 0
Listen {self.cups_socket}
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        self.cenv = dict(self.xenv, CUPS_SERVER=str(self.cups_socket))
        self.run_cupsd()
        self.cups("lpadmin", "-p", QUEUE, "-E", "-v", f"file://{self.job_file}", "-P", str(ppd),
                  "-D", "keeps each job as sent")
        self.cups("lpadmin", "-d", QUEUE)
        default = self.cups("lpstat", "-d")
        if QUEUE not in default:
            fail(f"the test queue is not the default: {default}")
        log(f"CUPS at {self.cups_socket}, default queue {QUEUE} (PDF through gziptoany to {self.job_file})")

    def run_cupsd(self, name="cupsd"):
        """Starts the scheduler on the configuration start_cups wrote and waits until it answers."""
        cups = self.private / "cups"
        # Its home too, or it looks for a client.conf in the user's, which the profile does not allow.
        self.cupsd = self.spawn(name, ["cupsd", "-f", "-c", str(cups / "cupsd.conf"), "-s",
                                          str(cups / "cups-files.conf")],
                                env={"PATH": self.xenv["PATH"], "LC_ALL": "C", "HOME": str(cups)},
                                logdir=self.cups_logs)

        def running():
            if self.cupsd.poll() is not None:
                fail(f"cupsd ended with status {self.cupsd.returncode}")
            r = subprocess.run(["lpstat", "-r"], env=self.cenv, capture_output=True, text=True)
            return "is running" in r.stdout

        try:
            wait_until("the CUPS scheduler", running, 30)
        except Failure as e:
            fail(f"CUPS did not start: {e}.\n{self.cups_diagnosis()}")

    def stop_cupsd(self):
        os.killpg(self.cupsd.pid, signal.SIGTERM)
        try:
            self.cupsd.wait(30)
        except subprocess.TimeoutExpired:
            fail("cupsd did not stop within 30 s of SIGTERM")

    def cups_diagnosis(self):
        """The likely cause of a CUPS failure, for the failure message."""
        text = "\n".join(Path(p).read_text(errors="replace") if Path(p).exists() else ""
                         for p in (self.cups_logs / "cupsd.log", self.cups_logs / "error_log"))
        causes = []
        if re.search(r"Permission denied|Operation not permitted|could not open the output file", text):
            causes.append("AppArmor: cupsd was denied a file or program. Debian's profile "
                          "/etc/apparmor.d/usr.sbin.cupsd allows the user's own files under /tmp and "
                          "programs under /usr/lib/cups; the kernel log names what was denied "
                          "(journalctl -k | grep 'apparmor=\"DENIED\"')")
        if "Address already in use" in text:
            causes.append(f"the socket {self.cups_socket} is in use by another process")
        if re.search(r"Unable to (execute|start filter)|No such file or directory", text):
            causes.append("a missing program or package: "
                          + ", ".join(f"{path} ({package})" for path, package in CUPS_PROGRAMS.items()))
        if not causes:
            causes.append("none recognised; see the log below")
        return ("Likely cause: " + "; or ".join(causes) + "\n" + tail(self.cups_logs / "cupsd.log", 10) + "\n"
                + tail(self.cups_logs / "error_log"))

    def start_http(self):
        session = self
        version_file = (f"<?xml version=\"1.0\"?>\n<pellowin>\n<CurrentVersion>{self.args.version}</CurrentVersion>\n"
                        "<Description>The end-to-end test's version file.</Description>\n<Free>Yes</Free>\n"
                        "</pellowin>\n").encode()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                session.http_requests.append(self.path)
                if session.http_moved:
                    page = b"<html><body><h1>Moved Permanently</h1></body></html>\n"
                    self.send_response(301)
                    self.send_header("Location", f"https://127.0.0.1{self.path}")
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", str(len(page)))
                    self.end_headers()
                    self.wfile.write(page)
                elif self.path == "/Updates/pellowin.xml":
                    self.send_response(200)
                    self.send_header("Content-Type", "text/xml")
                    self.send_header("Content-Length", str(len(version_file)))
                    self.end_headers()
                    self.wfile.write(version_file)
                else:
                    self.send_error(404)

            def log_message(self, fmt, *a):
                with open(session.work / "http.log", "a") as f:
                    f.write((fmt % a) + "\n")

        # Port 0: the system picks a free one, so two runs never meet.
        try:
            self.http_server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        except OSError as e:
            fail(f"cannot serve the version file on 127.0.0.1: {e}")
        self.http_port = self.http_server.server_address[1]
        threading.Thread(target=self.http_server.serve_forever, daemon=True).start()
        log(f"version file {self.args.version} served at http://127.0.0.1:{self.http_port}/Updates/pellowin.xml")

    def cups(self, *argv):
        r = subprocess.run(argv, env=self.cenv, capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            fail(f"{' '.join(argv)} failed ({r.returncode}): {r.stderr.strip()}\n" + self.cups_diagnosis())
        return r.stdout

    def stop_all(self):
        if self.http_server:
            self.http_server.shutdown()
        for name, proc in reversed(self.procs):
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGTERM)
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
        if self.private:
            # What a person may want to look at comes home to the build tree.
            for source, kept in (("jobs", "jobs"), ("cups/logs", "cups-logs")):
                if (self.private / source).exists():
                    shutil.copytree(self.private / source, self.work / kept, dirs_exist_ok=True)
            shutil.rmtree(self.private, ignore_errors=True)

    # ---- the display ---------------------------------------------------

    def x(self, *argv, check=True):
        r = subprocess.run(["xdotool", *argv], env=self.xenv, capture_output=True, text=True, timeout=60)
        if check and r.returncode != 0:
            fail(f"xdotool {' '.join(argv)} failed: {r.stderr.strip()}")
        return r.stdout.strip()

    def windows(self, proc, name):
        """Visible windows of the program whose title matches name exactly."""
        out = self.x("search", "--all", "--onlyvisible", "--pid", str(proc.pid), "--name",
                     "^" + re.escape(name) + "$", check=False)
        return [w for w in out.split()]

    def geometry(self, window):
        """The window's client area on the screen: left, top, width, height.

        From xwininfo, whose absolute position is right under a reparenting
        window manager; xdotool's counts the frame's offset twice."""
        r = subprocess.run(["xwininfo", "-id", window], env=self.xenv, capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            fail(f"xwininfo -id {window} failed: {r.stderr.strip()}")
        values = dict(line.strip().split(":", 1) for line in r.stdout.splitlines() if ":" in line)
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, window):
        """The window manager's frame around the window on the screen: left, top, width, height."""
        x, y, w, h = self.geometry(window)
        r = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=self.xenv, capture_output=True,
                           text=True, timeout=60)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", r.stdout)
        if not m:
            fail(f"the window manager gives window {window} no frame: {r.stdout.strip()} {r.stderr.strip()}")
        left, right, top, bottom = (int(v) for v in m.groups())
        return x - left, y - top, left + w + right, top + h + bottom

    def frame_position(self, window):
        """Where the window manager's frame around the window stands: left, top."""
        return self.frame(window)[:2]

    def window_types(self, window):
        r = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=self.xenv, capture_output=True,
                           text=True, timeout=60)
        return r.stdout

    def open_menus(self, proc):
        """The program's menus now open on the screen."""
        out = self.x("search", "--onlyvisible", "--pid", str(proc.pid), check=False)
        return {w for w in out.split() if "_MENU" in self.window_types(w)}

    def screenshot(self, name):
        path = self.work / f"{name}.png"
        r = subprocess.run(["import", "-window", "root", str(path)], env=self.xenv, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"screenshot failed: {r.stderr.strip()}")
        log(f"screenshot {path}")
        return path

    def focus(self, window):
        """Makes the window the active one, as a click on it would, and waits until it is."""
        if self.x("getactivewindow", check=False) != window:
            self.x("windowactivate", "--sync", window)
        wait_until(f"window {window} to be active", lambda: self.x("getactivewindow", check=False) == window,
                   TIMEOUT_WINDOW)

    def key(self, window, *keys):
        # Keys reach the program in the order they are sent, so only the
        # focus is waited for; callers wait for what the keys bring about.
        self.focus(window)
        for k in keys:
            self.x("key", "--clearmodifiers", k)

    def click(self, window, control):
        # Client coordinates: the menu bar takes what the window has above the client area.
        self.focus(window)
        x, y, w, h = self.geometry(window)
        left, top, width, height = control
        self.x("mousemove", "--sync", str(x + left + width // 2), str(y + (h - CLIENT_HEIGHT) + top + height // 2))
        self.x("click", "1")

    def type_into(self, window, field, text):
        self.click(window, field)
        self.x("key", "--clearmodifiers", "ctrl+a")
        self.x("type", "--delay", "30", text)

    def menu(self, proc, window, menu_index, item_index):
        """Chooses a menu item by keyboard, waiting for each menu to open and the last to close."""
        def opened(other_than):
            def check():
                self.alive(proc)
                menus = self.open_menus(proc)
                return menus if menus and menus != other_than else None
            return check
        self.key(window, "alt+f")
        menus = wait_until("the File menu to open", opened(set()), TIMEOUT_WINDOW)
        for _ in range(menu_index):
            self.x("key", "--clearmodifiers", "Right")
            menus = wait_until("the next menu to open", opened(menus), TIMEOUT_WINDOW)
        for k in ["Down"] * item_index + ["Return"]:
            self.x("key", "--clearmodifiers", k)
        wait_until("the menu to close", lambda: (self.alive(proc), not self.open_menus(proc))[1], TIMEOUT_WINDOW)

    # ---- the program ---------------------------------------------------

    def app_env(self):
        env = dict(self.cenv, HOME=str(self.home), XDG_CONFIG_HOME=str(self.config),
                   XDG_RUNTIME_DIR=str(self.runtime), QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        for k, v in os.environ.items():
            if k.startswith(("ASAN_", "UBSAN_", "LSAN_")):
                env[k] = v
        return env

    def launch(self, binary, run, **env):
        binary = str(Path(binary).resolve())
        proc = self.spawn(run, [binary], env=dict(self.app_env(), **env), cwd=str(self.home))
        self.current_log = self.work / f"{run}.log"

        def main_window():
            if proc.poll() is not None:
                fail(f"{binary} ended with status {proc.returncode} before its window appeared:\n"
                     + tail(self.current_log))
            for w in self.windows(proc, "Pellowin"):
                if self.geometry(w)[2] == CLIENT_WIDTH:
                    return w
            return None

        window = wait_until('the window "Pellowin"', main_window, TIMEOUT_WINDOW)
        self.focus(window)  # the window manager gives a new window the focus once it is shown
        return proc, window

    def alive(self, proc):
        if proc.poll() is not None:
            fail(f"the program ended unexpectedly with status {proc.returncode}:\n" + tail(self.current_log))

    def quit(self, proc, window, run):
        self.key(window, "ctrl+q")
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            fail("the program did not end within 30 s of Ctrl+Q")
        if self.windows(proc, "Pellowin"):
            fail("a window is still shown after the program ended")
        self.exits.append((run, proc.returncode, self.current_log))
        log(f"{run}: Ctrl+Q ended the program, exit status {proc.returncode}")

    def quit_told_not_saved(self, proc, window, run, shot):
        """Ctrl+Q where the settings cannot be saved: the message that says so comes first, once, and the
        program ends when it is answered."""
        self.key(window, "ctrl+q")

        box = wait_until("the message that the settings were not saved", lambda: self.message_box(proc, window),
                         TIMEOUT_WINDOW)
        self.focus(box)
        self.screenshot(shot)
        self.key(box, "Return")
        self.ended(proc, run, "its message being answered", "told the settings were not saved, then ended")

    def message_box(self, proc, window):
        """A message box the program shows over its main window, or None."""
        self.alive(proc)
        boxes = [w for w in self.windows(proc, "Pellowin") if w != window]
        return boxes[0] if boxes else None

    def move_frame(self, window, left, top):
        """Moves the window as a person dragging its frame would, and waits until the frame stands there."""
        self.x("windowmove", "--sync", window, str(left), str(top), check=False)

        def moved():
            if self.frame_position(window) == (left, top):
                return True
            # A window manager may place the client rather than the frame; move by the difference.
            x, y = self.frame_position(window)
            gx, gy, _, _ = self.geometry(window)
            self.x("windowmove", window, str(gx + left - x), str(gy + top - y), check=False)
            return False

        wait_until(f"the window's frame to stand at left {left}, top {top}", moved, 20, interval=0.5)
        # The program learns of the move through the event loop.
        time.sleep(0.5)

    def saved_settings(self, settings, top_label, frame, where):
        """Checks that the settings file holds the label typed and the moved frame's position."""
        lines = settings.read_text().splitlines() if settings.exists() else []
        position = f"#Window1Position {frame[1]},{frame[0]}"
        labels = [line for line in lines if line.startswith("#Labels ")]
        if position not in lines or len(labels) != 1 or not labels[0].startswith(f"#Labels {top_label},"):
            fail(f"{where}: {settings} does not hold the label typed and the window's last position "
                 f"({position}): {lines}")
        return labels[0], position

    def close_box(self, proc, window, run):
        """Closes the window by its frame's close box, as the window manager does it."""
        r = subprocess.run(["wmctrl", "-i", "-c", window], env=self.xenv, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"wmctrl -i -c {window} failed: {r.stderr.strip()}")
        self.ended(proc, run, "closing its main window", "the close box ended the program")

    def ended(self, proc, run, after, what):
        """Waits for the program to end after the step that ends it, and keeps its exit status."""
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            fail(f"the program did not end within 30 s of {after}")
        self.exits.append((run, proc.returncode, self.current_log))
        log(f"{run}: {what}, exit status {proc.returncode}")

    def update_run(self, run, shot, offered):
        """Starts the program pointed at the local server, and checks for an update: Check for Update >
        "Check Now", then "Check for Updates". Waits for the message box that the check ends with, takes a
        screenshot of it, dismisses it, waits for the update and self-test windows to close and quits. The
        server must have seen one request for the version file. An upgrade offer instead fails the run,
        with the reason why none was due."""
        if not self.args.update_build:
            fail("the update check needs --update-build, the program that takes its update host from "
                 "PELLOWIN_E2E_UPDATE_HOST")
        self.http_requests.clear()
        proc, window = self.launch(self.args.update_build, run, PELLOWIN_E2E_UPDATE_HOST=f"127.0.0.1:{self.http_port}")
        self.menu(proc, window, MENU_UPDATE, 0)  # Check Now
        self_test = wait_until('the window "Self Test"',
                               lambda: (self.alive(proc), self.windows(proc, "Self Test"))[1], TIMEOUT_WINDOW)[0]
        self.screenshot("e2e-self-test")
        self.key(self_test, "Return")  # "Check for Updates" is the default button

        def message_box():
            self.alive(proc)
            if self.windows(proc, "New version available!"):
                self.screenshot(shot)
                fail(f"the update check offers an upgrade, {offered}")
            return self.message_box(proc, window)

        box = wait_until("the update check's message box", message_box, TIMEOUT_WINDOW)
        self.focus(box)
        self.screenshot(shot)
        self.key(box, "Return")

        def all_closed():
            self.alive(proc)
            left = [t for t in ("Update", "Self Test", "New version available!") if self.windows(proc, t)]
            left += ["message box"] if [w for w in self.windows(proc, "Pellowin") if w != window] else []
            return not left
        wait_until("the update and self-test windows to close", all_closed, 20)
        if self.http_requests != ["/Updates/pellowin.xml"]:
            fail(f"the server saw {self.http_requests}, not one request for /Updates/pellowin.xml")
        self.quit(proc, window, run)
    def get_image(self, proc, window, path):
        """Chooses a file with "Get Image" by typing its path into the file dialog."""
        self.click(window, GET_IMAGE_BUTTON)

        def dialog():
            self.alive(proc)
            found = self.windows(proc, "Open")
            return found[0] if found else None
        box = wait_until("the file dialog", dialog, TIMEOUT_WINDOW)
        self.focus(box)
        # The dialog opens with its file-name field focused.
        self.x("type", "--delay", "20", str(path))
        self.x("key", "--clearmodifiers", "Return")
        wait_until("the file dialog to close", lambda: (self.alive(proc), not self.windows(proc, "Open"))[1],
                   TIMEOUT_WINDOW)

    def wait_free_square(self, proc, window, expected, shot, where):
        """Waits for the free square's preview to show the expected colours, and keeps its screenshot."""
        mismatch = []

        def shown():
            self.alive(proc)
            path = self.screenshot(shot)
            x, y, _, h = self.geometry(window)
            left, top, width, height = FREE_SQUARE
            mismatch[:] = colour_mismatches(Pixels(path, x + left, y + (h - CLIENT_HEIGHT) + top, width, height),
                                            expected)
            return not mismatch
        try:
            wait_until(f"{where} to show", shown, 20, interval=0.5)
        except Failure:
            fail(f"{where}: " + "; ".join(mismatch))

    def wait_print_dialog(self, proc):
        def dialog():
            self.alive(proc)
            found = self.windows(proc, "Print")
            return found[0] if found else None
        return wait_until("the print dialog", dialog, TIMEOUT_WINDOW)

    def accept_print_dialog(self, proc, shot):
        dialog = self.wait_print_dialog(proc)
        self.focus(dialog)
        self.screenshot(shot)
        self.key(dialog, "Return")
        wait_until("the print dialog to close", lambda: not self.windows(proc, "Print"), TIMEOUT_WINDOW)

    def queue_jobs(self, which):
        """Ids of the queue's jobs, "completed" (ended in any way) or "not-completed"."""
        r = subprocess.run(["lpstat", "-W", which, "-o", QUEUE], env=self.cenv, capture_output=True, text=True)
        return {line.split()[0] for line in r.stdout.splitlines() if line.strip()}

    def new_job(self, before):
        """Waits for one new job to end at the queue and returns its file.

        The queue's device is one file that each job overwrites, so the job is
        kept under its id before anything else prints."""
        def done():
            errors = [line for line in (self.cups_logs / "error_log").read_text(errors="replace").splitlines()
                      if line.startswith("E ") and "[Job " in line]
            if errors:
                fail("the print job failed: " + "; ".join(errors))
            new = self.queue_jobs("completed") - before
            return new if new and not self.queue_jobs("not-completed") else None
        try:
            ended = wait_until("the print job to end at the queue", done, TIMEOUT_JOB)
        except Failure as e:
            queued = subprocess.run(["lpstat", "-W", "all", "-o", "-p"], env=self.cenv, capture_output=True, text=True)
            fail(f"{e}\nlpstat -W all -o -p: {queued.stdout.strip()}\n" + self.cups_diagnosis())
        if len(ended) != 1:
            fail(f"expected one print job, the queue received {sorted(ended)}")
        [job_id] = ended
        # "Completed" in lpstat's sense includes aborted and cancelled jobs.
        number = job_id.rsplit("-", 1)[-1]
        if f"[Job {number}] Job completed." not in (self.cups_logs / "error_log").read_text(errors="replace"):
            fail(f"job {job_id} ended without printing\n" + self.cups_diagnosis())
        job = self.jobs / f"{job_id}.pdf"
        if not self.job_file.exists() or self.job_file.stat().st_size == 0:
            fail(f"job {job_id} ended, but left nothing in {self.job_file}\n" + self.cups_diagnosis())
        shutil.copyfile(self.job_file, job)
        # This proves that nothing else comes: any second job would have
        # reached the queue within this time.
        time.sleep(2)
        more = self.queue_jobs("all") - before - {job_id}
        if more:
            fail(f"expected one print job, the queue received {sorted(more | {job_id})}")
        return job


# ---- what a printed sheet must hold --------------------------------------

class Pixels:
    """A rectangle of an image file's pixels as 8-bit RGB, read through ImageMagick."""

    def __init__(self, image, left, top, width, height):
        r = subprocess.run(["convert", str(image), "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                            "-depth", "8", "rgb:-"], capture_output=True)
        if r.returncode != 0 or len(r.stdout) != width * height * 3:
            fail(f"cannot read {width} x {height} pixels at {left},{top} of {image}: {r.stderr.decode().strip()}")
        self.data, self.width = r.stdout, width

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


def colour_mismatches(pixels, expected, tolerance=24):
    """The (x, y): (r, g, b) of expected that the pixels miss by more than the tolerance in a channel."""
    return [f"{x},{y} is {pixels.at(x, y)}, not {rgb}" for (x, y), rgb in expected.items()
            if any(abs(a - b) > tolerance for a, b in zip(pixels.at(x, y), rgb))]


# Four coloured quarters, and a blue disc on white, in the free square's
# 100 x 100.
QUARTERS = {(25, 25): (255, 0, 0), (75, 25): (0, 255, 0), (25, 75): (0, 0, 255), (75, 75): (255, 255, 0)}
DISC = {(50, 50): (0, 0, 255), (40, 60): (0, 0, 255), (4, 4): (255, 255, 255), (95, 95): (255, 255, 255)}


def make_pictures(folder):
    """An AVIF of four quarters written by heif-enc, and a one-bit palette PNG of a disc as optipng writes it."""
    def run_tool(*argv):
        r = subprocess.run(argv, capture_output=True, text=True)
        if r.returncode != 0:
            fail(f"{' '.join(argv)} failed: {r.stderr.strip()}")
    quarters, avif = folder / "quarters.png", folder / "quarters.avif"
    run_tool("convert", "-size", "400x300", "xc:red", "-fill", "lime", "-draw", "rectangle 200,0 399,149",
             "-fill", "blue", "-draw", "rectangle 0,150 199,299", "-fill", "yellow", "-draw",
             "rectangle 200,150 399,299", f"PNG24:{quarters}")
    run_tool("heif-enc", "-A", "-q", "90", "-o", str(avif), str(quarters))
    eight_bit, disc = folder / "disc-8-bit.png", folder / "disc.png"
    run_tool("convert", "-size", "300x300", "xc:white", "-fill", "blue", "-draw", "circle 150,150 150,30",
             "-colors", "2", "+dither", f"PNG8:{eight_bit}")
    run_tool("optipng", "-quiet", "-o1", "-out", str(disc), str(eight_bit))
    r = subprocess.run(["identify", "-format", "%[png:IHDR.bit-depth-orig]", str(disc)], capture_output=True,
                       text=True)
    if r.stdout.strip() != "1":
        fail(f"optipng wrote {disc} at {r.stdout.strip() or '?'} bits a pixel, not one")
    return avif, disc


def printed_picture(pdf, where):
    """The free square's picture as the first page of the PDF file holds it: the first 100 x 100 image
    (not a soft mask) that pdfimages lists, extracted as PNG."""
    r = subprocess.run(["pdfimages", "-list", "-f", "1", "-l", "1", str(pdf)], capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"pdfimages cannot read {pdf}: {r.stderr.strip()}")
    rows = [line.split() for line in r.stdout.splitlines()[2:]]
    found = [int(row[1]) for row in rows if len(row) > 4 and row[2] == "image" and row[3:5] == ["100", "100"]]
    if not found:
        fail(f"{where}: no 100 x 100 picture among the images on page 1:\n{r.stdout}")
    out = pdf.parent / (pdf.stem + "-images")
    out.mkdir(exist_ok=True)
    r = subprocess.run(["pdfimages", "-png", "-f", "1", "-l", "1", str(pdf), str(out / "image")],
                       capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"pdfimages cannot extract the images of {pdf}: {r.stderr.strip()}")
    return out / f"image-{found[0]:03d}.png"


def pdf_pages(pdf):
    r = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"{pdf} is not a PDF file that pdfinfo reads: {r.stderr.strip()}")
    info = dict(line.split(":", 1) for line in r.stdout.splitlines() if ":" in line)
    return int(info["Pages"]), info.get("Page size", "").strip()


def page_words(pdf, page):
    """The words of one page with their boxes, from pdftotext -bbox."""
    r = subprocess.run(["pdftotext", "-enc", "UTF-8", "-bbox", "-f", str(page), "-l", str(page), str(pdf), "-"],
                       capture_output=True, encoding="utf-8")
    if r.returncode != 0:
        fail(f"pdftotext cannot read page {page} of {pdf}: {r.stderr.strip()}")
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                         r.stdout):
        x0, y0, x1, y1 = (float(v) for v in m.groups()[:4])
        words.append({"text": m.group(5).replace("&amp;", "&"), "x": (x0 + x1) / 2, "y": (y0 + y1) / 2,
                      "h": y1 - y0, "x0": x0, "x1": x1})
    return words


def take_line(words, text, where):
    """Removes the words of one printed line, found in reading order, and returns them."""
    wanted = text.split()
    for i, w in enumerate(words):
        if w["text"] != wanted[0]:
            continue
        line = [w]
        for part in wanted[1:]:
            nxt = [v for v in words if v["text"] == part and abs(v["y"] - w["y"]) < w["h"] / 2
                   and v["x"] > line[-1]["x"] and v not in line]
            if not nxt:
                break
            line.append(min(nxt, key=lambda v: v["x"]))
        if len(line) == len(wanted):
            for v in line:
                words.remove(v)
            return line
    fail(f'{where}: the line "{text}" is not on the page')


def check_sheet(pdf, page, top_label, bottom_label, web_host):
    where = f"{pdf.name} page {page}"
    words = page_words(pdf, page)
    take_line(words, top_label, where)
    take_line(words, bottom_label, where)
    # The maker line: the maker's name and web host, no scheme.
    maker = take_line(words, f"Orvane {web_host}", where)[0]

    headings = [w for w in words if w["text"] in COLUMN_RANGES]
    for letter in COLUMN_RANGES:
        n = sum(1 for w in headings if w["text"] == letter)
        if n != 4:
            fail(f'{where}: the heading letter "{letter}" is printed {n} times, not 4')
    numbers = [w for w in words if w["text"].isdigit()]
    rest = [w["text"] for w in words if w not in headings and w not in numbers]
    if rest:
        fail(f"{where}: unexpected text on the sheet: {rest}")
    if len(numbers) != 96:
        fail(f"{where}: {len(numbers)} numbers on the sheet, not 96")

    # Each number belongs to the heading letter straight above it: the
    # nearest heading row above, and in it the nearest letter across.
    columns = {}
    for n in numbers:
        above = [h for h in headings if h["y"] < n["y"]]
        if not above:
            fail(f"{where}: the number {n['text']} stands above every heading")
        row_y = max(h["y"] for h in above)
        row = [h for h in above if abs(h["y"] - row_y) < 1]
        head = min(row, key=lambda h: abs(h["x"] - n["x"]))
        columns.setdefault(id(head), (head, []))[1].append(int(n["text"]))
    for head, values in columns.values():
        low, high = COLUMN_RANGES[head["text"]]
        expected = 4 if head["text"] == "N" else 5
        if len(values) != expected:
            fail(f"{where}: a column {head['text']} holds {len(values)} numbers, not {expected}: {values}")
        if any(not low <= v <= high for v in values):
            fail(f"{where}: a column {head['text']} holds numbers outside {low} to {high}: {values}")
        if len(set(values)) != len(values):
            fail(f"{where}: a column {head['text']} repeats a number: {values}")
    if len(columns) != 20:
        fail(f"{where}: the numbers fill {len(columns)} columns, not 20")
    return maker["x"], maker["y"]


def check_job(pdf, pages, top_label, bottom_label, web_host):
    """Checks every sheet of a job; returns where the first sheet's maker line stands."""
    count, page_size = pdf_pages(pdf)
    if count != pages:
        fail(f"{pdf.name}: {count} page(s), not {pages}")
    makers = [check_sheet(pdf, page, top_label, bottom_label, web_host) for page in range(1, pages + 1)]
    log(f"{pdf.name}: {pages} page(s) of {page_size}, each with both labels, 4 x BINGO, 96 numbers in their "
        f"columns' ranges and the maker line")
    return makers[0]


def check_wide_labels(pdf, top_label, bottom_label):
    """Each label is printed whole, every word on the paper, centred over the heading rows below it."""
    where = f"{pdf.name} page 1"
    words = page_words(pdf, 1)
    r = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True)
    width = float(re.search(r"Page size:\s*([\d.]+) x", r.stdout).group(1))
    headings = sorted({round(w["y"]) for w in words if w["text"] in COLUMN_RANGES})
    rows = [headings[0], max(h for h in headings if h - headings[0] > 100)]
    for label, row in zip((top_label, bottom_label), rows):
        # The label's words: between the heading row above (if any) and its own.
        above = max([r for r in headings if r < row - 100], default=0)
        line = [w for w in words if above + 20 < w["y"] < row - 10 and not w["text"].isdigit()]
        text = "".join(w["text"] for w in sorted(line, key=lambda w: w["x"]))
        if text != label.replace(" ", ""):
            fail(f'{where}: the label "{label}" is printed as "{text}"')
        left, right = min(w["x0"] for w in line), max(w["x1"] for w in line)
        if left < 0 or right > width:
            fail(f'{where}: the label "{label}" runs from x {left:.1f} to {right:.1f}, off the {width:.0f}-point paper')
        letters = [w for w in words if w["text"] in COLUMN_RANGES and abs(w["y"] - row) < 2]
        cards = (min(w["x0"] for w in letters) + max(w["x1"] for w in letters)) / 2
        if abs((left + right) / 2 - cards) > 5:
            fail(f'{where}: the label "{label}" is centred at x {(left + right) / 2:.1f}, the cards at {cards:.1f}')
        log(f'wide-labels: "{label}" printed whole from x {left:.1f} to {right:.1f} on the {width:.0f}-point paper')


def check_layout(letter_maker, a4_maker, where):
    """The A4 layout sets the maker line 25 points lower and 3 further left than US Letter."""
    dx, dy = a4_maker[0] - letter_maker[0], a4_maker[1] - letter_maker[1]
    if abs(dx + 3) > 2 or abs(dy - 25) > 2:
        fail(f"{where}: the maker line moved by ({dx:.1f}, {dy:.1f}) points from the US Letter sheet, "
             "not by (-3, 25) as the A4 layout places it")


# ---- the steps --------------------------------------------------------------

def run(session, enabled):
    s = session
    args = s.args
    on = lambda step: step in enabled
    s.prepare()
    s.start_xvfb()
    s.start_wm()
    s.start_cups()
    if on("update-check"):
        s.start_http()

    # 1. First run: no settings file.
    settings = s.config / "pellowin.txt"
    if settings.exists():
        fail(f"{settings} exists before the first run")
    proc, window = s.launch(args.pellowin, "run1")
    x, y = s.frame_position(window)
    _, _, w, h = s.geometry(window)
    log(f'start: the window "Pellowin" is shown with its frame at x {x}, y {y}, {w} x {h} inside')
    s.screenshot("e2e-start")
    if on("position"):
        if (y, x) != (70, 50):
            fail(f"the window opened at top {y}, left {x}, not at top 70, left 50")
        log("position: top 70, left 50")

    # 2. A test sheet with the defaults.
    if on("test-print"):
        before = s.queue_jobs("all")
        s.click(window, TEST_BUTTON)
        s.accept_print_dialog(proc, "e2e-print-dialog")
        job = s.new_job(before)
        letter_maker = check_job(job, 1, "Fun BINGO 1", "Fun BINGO 2", args.web_host)

    # 3. New labels, A4, five sheets, File > Print Batch.
    if on("batch"):
        s.type_into(window, TOP_LABEL_FIELD, NEW_TOP_LABEL)
        s.type_into(window, BOTTOM_LABEL_FIELD, NEW_BOTTOM_LABEL)
        s.menu(proc, window, MENU_FORMAT, 1)  # US Letter, A4
        s.menu(proc, window, MENU_BATCH_SIZE, 1)  # 1 Sheet, 5 Sheets
        s.screenshot("e2e-new-labels")
        before = s.queue_jobs("all")
        s.menu(proc, window, MENU_FILE, 0)  # Print Batch
        s.accept_print_dialog(proc, "e2e-batch-dialog")
        job = s.new_job(before)
        a4_maker = check_job(job, 5, NEW_TOP_LABEL, NEW_BOTTOM_LABEL, args.web_host)
        if on("test-print"):
            check_layout(letter_maker, a4_maker, job.name)

    # 4. Ctrl+Q, and what it leaves on disk.
    if on("quit"):
        s.quit(proc, window, "run1")
    if on("settings-file"):
        if not settings.exists():
            fail(f"{settings} was not written on quitting")
        lines = settings.read_text().splitlines()
        expected = ["#Window1Position 70,50", "#PrintBatchSize 5", f"#Labels {NEW_TOP_LABEL},{NEW_BOTTOM_LABEL}",
                    "#TopLabelColor Black", "#BottomLabelColor Black", "#MyPrintFormat A4"]
        if lines != expected:
            fail(f"{settings} holds {lines}, not {expected}")
        log(f"settings-file: {settings} holds the six expected lines")

    # 5. A second run remembers; its test sheet carries the new labels.
    if on("restart-print"):
        proc, window = s.launch(args.pellowin, "run2")
        x, y = s.frame_position(window)
        if (y, x) != (70, 50):
            fail(f"the second run opened at top {y}, left {x}, not at the saved top 70, left 50")
        before = s.queue_jobs("all")
        s.click(window, TEST_BUTTON)
        s.accept_print_dialog(proc, "e2e-restart-dialog")
        job = s.new_job(before)
        check_layout(letter_maker, check_job(job, 1, NEW_TOP_LABEL, NEW_BOTTOM_LABEL, args.web_host), job.name)
        s.quit(proc, window, "run2")

    # 6. The update check against a local server, with the test's copy of the program pointed there.
    if on("update-check"):
        s.update_run("run3", "e2e-update-current", "though the server names the running version")
        log("update-check: one request for the version file, \"current\" message box dismissed, "
            "no update or self-test window left")

    # 7. What the print system does with a job is what the user is told.
    if on("print-system"):
        print_system(s, args)

    # 8. The close box of the main window's frame ends the program while the
    # help window is open, as File > Quit would.
    if on("close-box"):
        proc, window = s.launch(args.pellowin, "run4")
        s.type_into(window, TOP_LABEL_FIELD, CLOSE_BOX_TOP_LABEL)
        s.menu(proc, window, MENU_HELP, 0)  # Show
        wait_until('the window "Help"', lambda: (s.alive(proc), s.windows(proc, "Help"))[1], TIMEOUT_WINDOW)
        s.screenshot("e2e-help-open")
        s.close_box(proc, window, "run4")
        if proc.returncode != 0:
            how = (f"was killed by {signal.Signals(-proc.returncode).name}" if proc.returncode < 0
                   else f"ended with status {proc.returncode}")
            if SANITIZER_REPORT.search(Path(s.current_log).read_text(errors="replace")):
                how += " after a sanitizer report"
            fail(f"closing the main window by its close box with the help window open: the program {how}\n"
                 + tail(s.current_log, 60))
        labels = [line for line in settings.read_text().splitlines() if line.startswith("#Labels ")]
        if len(labels) != 1 or not labels[0].startswith(f"#Labels {CLOSE_BOX_TOP_LABEL},"):
            fail(f"{settings} does not hold the label typed before the close box: {labels}")
        log(f"close-box: status 0, {settings} holds {labels[0]!r}")

    # 9. A saved place far beyond the bottom right corner. The window comes
    # back onto the screen, its frame too, which the window manager adds
    # only after the window is shown; the corrected place is what is saved.
    if on("off-screen"):
        settings.write_text("#Window1Position 5000,5000\n")
        proc, window = s.launch(args.pellowin, "run-off-screen")
        screen_w, screen_h = (int(v) for v in s.x("getdisplaygeometry").split())

        def on_screen():
            s.alive(proc)
            x, y, w, h = s.frame(window)
            return (x, y, w, h) if x >= 0 and y >= 0 and x + w <= screen_w and y + h <= screen_h else None

        try:
            x, y, w, h = wait_until("the window's frame to lie wholly on the screen", on_screen, 10)
        except Failure as e:
            s.screenshot("e2e-off-screen")
            x, y, w, h = s.frame(window)
            fail(f"{e}: the frame stands at x {x}, y {y}, {w} x {h} on a {screen_w} x {screen_h} screen")
        if (x + w, y + h) != (screen_w, screen_h):
            fail(f"the frame ends at x {x + w}, y {y + h}, not in the screen's bottom right corner")
        s.screenshot("e2e-off-screen")
        s.quit(proc, window, "run-off-screen")
        saved = settings.read_text().splitlines()[0]
        if saved != f"#Window1Position {y},{x}":
            fail(f"{settings} holds {saved!r}, not the place the window was brought to, top {y}, left {x}")
        log(f"off-screen: the frame lies wholly on the screen at x {x}, y {y}, {w} x {h}; {saved!r} saved")

    # 10. The web host answers as a site moved to https does: a redirection
    # with an HTML page. No version in it, so the check failed.
    if on("update-moved"):
        s.http_moved = True
        s.update_run("run-update-moved", "e2e-update-moved", "though the server answered 301 Moved Permanently")
        log("update-moved: one request answered 301 Moved Permanently; a message box, no upgrade offer, "
            "no update or self-test window left")
    # 11. Labels wider than Courier's cells (from the settings file, as typing
    # Japanese is beyond xdotool).
    if on("wide-labels"):
        settings.write_text("\n".join(["#Window1Position 70,50", "#PrintBatchSize 1",
                                        f"#Labels {WIDE_TOP_LABEL},{WIDE_BOTTOM_LABEL}", "#TopLabelColor Blue",
                                        "#BottomLabelColor Red", "#MyPrintFormat US Letter"]) + "\n")
        proc, window = s.launch(args.pellowin, "run-wide-labels")
        before = s.queue_jobs("all")
        s.click(window, TEST_BUTTON)
        s.accept_print_dialog(proc, "e2e-wide-labels-dialog")
        check_wide_labels(s.new_job(before), WIDE_TOP_LABEL, WIDE_BOTTOM_LABEL)
        s.quit(proc, window, "run-wide-labels")

    # 12. Settings files as people end up with them.
    if on("odd-settings"):
        # A fresh account: the preferences folder, and the one above it, are made for the user alone.
        fresh = s.work / "fresh-home" / "config"
        proc, window = s.launch(args.pellowin, "run5", XDG_CONFIG_HOME=str(fresh))
        s.quit(proc, window, "run5")
        for folder in (fresh.parent, fresh):
            mode = folder.stat().st_mode & 0o7777 if folder.is_dir() else None
            if mode != 0o700:
                fail(f"{folder} was made with mode {oct(mode) if mode is not None else '(none)'}, not 0o700")
        if not (fresh / "pellowin.txt").is_file():
            fail(f"no settings were saved in the new folder {fresh}")
        log(f"odd-settings: {fresh} and the folder above it made with mode 0700")

        # Labels kept in Latin-1 by an older editor, a batch size and a layout the menus do not offer, a
        # colour as long as the colour box holds (more than 64 KiB), and no window position at all.
        long_colour = "\u4e2d" * 32767
        settings.write_bytes(b"#PrintBatchSize 0\n#Labels Caf\xe9 Bingo,Stra\xdfe\n#TopLabelColor Gr\xfcn\n"
                             + f"#BottomLabelColor {long_colour}\n".encode() + b"#MyPrintFormat letter\n")
        proc, window = s.launch(args.pellowin, "run6")
        x, y = s.frame_position(window)
        if (y, x) != (70, 50):
            fail(f"without a saved position the window opened at top {y}, left {x}, not at the default 70, 50")
        s.screenshot("e2e-latin1")
        before = s.queue_jobs("all")
        s.menu(proc, window, MENU_FILE, 0)  # Print Batch
        s.accept_print_dialog(proc, "e2e-latin1-dialog")
        job = s.new_job(before)
        maker = check_job(job, 1, "Caf\u00e9 Bingo", "Stra\u00dfe", args.web_host)
        if abs(maker[0] - letter_maker[0]) > 2 or abs(maker[1] - letter_maker[1]) > 2:
            fail(f"{job.name}: the maker line stands at {maker}, not where the US Letter layout that the menu "
                 f"ticks sets it ({letter_maker})")
        s.quit(proc, window, "run6")
        lines = settings.read_bytes().split(b"\n")
        expected = [b"#Window1Position 70,50", b"#PrintBatchSize 1", "#Labels Caf\u00e9 Bingo,Stra\u00dfe".encode(),
                    "#TopLabelColor Gr\u00fcn".encode(), f"#BottomLabelColor {long_colour}".encode(),
                    b"#MyPrintFormat letter", b""]
        if lines != expected:
            fail(f"{settings} holds {[line[:60] for line in lines]}, not the UTF-8 lines "
                 f"{[line[:60] for line in expected]}")
        log("odd-settings: a Latin-1 file printed Caf\u00e9 Bingo and Stra\u00dfe on one US Letter sheet and was "
            "saved back as UTF-8, its 98 KiB colour line whole and the default position added")

        # pellowin.txt linked to a pipe (or a device): neither read nor replaced.
        pipe = s.work / "settings-pipe"
        os.mkfifo(pipe)
        settings.unlink()
        settings.symlink_to(pipe)
        proc, window = s.launch(args.pellowin, "run7")
        s.quit_told_not_saved(proc, window, "run7", "e2e-settings-pipe")
        if not settings.is_symlink() or not stat.S_ISFIFO(pipe.stat().st_mode):
            fail(f"the save replaced {settings}, a link to a pipe")
        settings.unlink()
        log(f"odd-settings: {settings}, a link to a pipe, is left as it was, and the user is told")

    # 13. SIGTERM, as a desktop sends at log-out, while the print dialog waits
    # for an answer: the dialog goes, the settings are saved, status 0.
    if on("signal"):
        proc, window = s.launch(args.pellowin, "run-signal")
        s.type_into(window, TOP_LABEL_FIELD, SIGNAL_TOP_LABEL)
        s.move_frame(window, *SIGNAL_FRAME)
        s.click(window, TEST_BUTTON)
        s.focus(s.wait_print_dialog(proc))
        s.screenshot("e2e-signal-print-dialog")
        sent = time.monotonic()
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            fail("the program did not end within 30 s of SIGTERM")
        took = time.monotonic() - sent
        s.exits.append(("run-signal", proc.returncode, s.current_log))
        if proc.returncode != 0:
            fail(f"SIGTERM with the print dialog open: the program ended with status {proc.returncode}\n"
                 + tail(s.current_log, 60))
        label, position = s.saved_settings(settings, SIGNAL_TOP_LABEL, SIGNAL_FRAME, "signal")
        log(f"signal: status 0 {took:.2f} s after SIGTERM, {settings} holds {label!r} and {position!r}")

    # 14. The X server goes away under the program: a display of its own,
    # with its own window manager, so the rest of the run keeps its display.
    if on("display-lost"):
        kept = (s.display, s.xenv, s.cenv)
        try:
            xvfb = s.start_xvfb("xvfb-lost")
            s.start_wm("openbox-lost")
            s.cenv = dict(s.xenv, CUPS_SERVER=str(s.cups_socket))
            proc, window = s.launch(args.pellowin, "run-display-lost")
            s.type_into(window, TOP_LABEL_FIELD, LOST_DISPLAY_TOP_LABEL)
            s.move_frame(window, *LOST_DISPLAY_FRAME)
            s.menu(proc, window, MENU_HELP, 0)  # Show: the help window is open too
            wait_until('the window "Help"', lambda: (s.alive(proc), s.windows(proc, "Help"))[1], TIMEOUT_WINDOW)
            s.screenshot("e2e-display-lost-before")
            xvfb.terminate()
            xvfb.wait(30)
            try:
                proc.wait(30)
            except subprocess.TimeoutExpired:
                fail("the program did not end within 30 s of its X server stopping")
        finally:
            s.display, s.xenv, s.cenv = kept
        output = Path(s.current_log).read_text(errors="replace")
        if proc.returncode < 0:
            fail(f"the X server stopped: the program was killed by {signal.Signals(-proc.returncode).name}\n"
                 + tail(s.current_log, 60))
        if SANITIZER_REPORT.search(output):
            fail("the X server stopped: the program printed a sanitizer report\n" + tail(s.current_log, 60))
        label, position = s.saved_settings(settings, LOST_DISPLAY_TOP_LABEL, LOST_DISPLAY_FRAME, "display-lost")
        log(f"display-lost: the program ended with status {proc.returncode}, no crash; {settings} holds "
            f"{label!r} and {position!r}")

    # 15. "Get Image" through the real file dialog: an AVIF, which libheif
    # reads, and a one-bit PNG, whose colours survive the scaling; the
    # picture reaches the printed sheet.
    if on("picture"):
        avif, disc = make_pictures(s.work)
        proc, window = s.launch(args.pellowin, "run-picture")
        s.get_image(proc, window, disc)
        s.wait_free_square(proc, window, DISC, "e2e-picture-disc", f"the free square after {disc.name}")
        s.get_image(proc, window, avif)
        s.wait_free_square(proc, window, QUARTERS, "e2e-picture-avif", f"the free square after {avif.name}")
        before = s.queue_jobs("all")
        s.click(window, TEST_BUTTON)
        s.accept_print_dialog(proc, "e2e-picture-dialog")
        job = s.new_job(before)
        image = printed_picture(job, job.name)
        wrong = colour_mismatches(Pixels(image, 0, 0, 100, 100), QUARTERS)
        if wrong:
            fail(f"the free square printed in {job.name}: " + "; ".join(wrong))
        log(f"picture: {disc.name} and {avif.name} shown in the free square with their colours; "
            f"{job.name} holds the AVIF's four quarters")
        s.quit(proc, window, "run-picture")

    if not on("clean-exit"):
        for name, status, path in s.exits:
            if status != 0:
                log(f"NOTE: {name} ended with status {status}, not checked while clean-exit is not run ({path})")
    else:
        for name, status, path in s.exits:
            if status != 0:
                fail(f"{name} ended with status {status}:\n" + tail(path))
            report = SANITIZER_REPORT.search(Path(path).read_text(errors="replace"))
            if report:
                fail(f"{name} printed a sanitizer report:\n" + tail(path, 60))
        log(f"clean-exit: {len(s.exits)} run(s) ended with status 0 and no sanitizer report")


def job_copies(s, job_id):
    """The copies the queue was asked for: the "copies" attribute in the job's control file, an IPP
    message as the scheduler keeps it (value tag 0x21, integer, then the name and a four-byte value)."""
    number = int(job_id.rsplit("-", 1)[-1])
    control = (s.private / "cups" / "spool" / f"c{number:05d}").read_bytes()
    m = re.search(rb"\x21\x00\x06copies\x00\x04(....)", control, re.S)
    return int.from_bytes(m.group(1), "big") if m else None


def print_system(s, args):
    """A test sheet to a refusing queue, a stopped server, a paused queue and an accepting one."""
    if not args.update_build:
        fail("print-system needs --update-build, the program that echoes its message boxes")
    # The labels the sheets carry: those an earlier run saved, or the defaults.
    top, bottom = "Fun BINGO 1", "Fun BINGO 2"
    settings = s.config / "pellowin.txt"
    for line in (settings.read_text().splitlines() if settings.exists() else []):
        if line.startswith("#Labels "):
            top, bottom = line[len("#Labels "):].split(",", 1)
    # The program's spool files go to a folder of the run's own, to see that none is left.
    spool = s.work / "spool"
    spool.mkdir()
    proc, window = s.launch(args.update_build, "run-print-system", TMPDIR=str(spool))
    told = []

    def no_spool_left(case):
        left = sorted(p.name for p in spool.iterdir())
        if left:
            fail(f"{case}: the program left {left} in its spool folder")

    def messages():
        return [line.split("message box: ", 1)[1] for line in Path(s.current_log).read_text(errors="replace")
                .splitlines() if line.startswith("pellowin_e2e: message box: ")]

    def message_box():
        return s.message_box(proc, window)

    def expect_refusal(case, shot, reason):
        box = wait_until(f"the message box for {case}", message_box, TIMEOUT_WINDOW)
        new = messages()[len(told):]
        prefix = f'The printer "{QUEUE}" did not take the print job: '
        if len(new) != 1 or not new[0].startswith(prefix) or not re.search(reason, new[0][len(prefix):]):
            fail(f"{case}: the user was told {new}, not that {QUEUE} did not take the job ({reason})")
        told.extend(new)
        s.focus(box)
        s.screenshot(shot)
        s.key(box, "Return")
        wait_until("the message box to close", lambda: not message_box(), TIMEOUT_WINDOW)
        log(f"{case}: message box {new[0]!r}")

    def expect_silence(case):
        # The job has been handed over when the dialog closed; a message would follow at once.
        time.sleep(2)
        if message_box() or messages()[len(told):]:
            fail(f"{case}: the user was told {messages()[len(told):]}, though the queue took the job")

    def test_print(shot):
        s.click(window, TEST_BUTTON)
        s.accept_print_dialog(proc, shot)

    # An accepting queue, two copies asked for: the queue gets one copy of two
    # sheets with numbers of their own, and nothing is said.
    before = s.queue_jobs("all")
    s.click(window, TEST_BUTTON)
    dialog = s.wait_print_dialog(proc)
    # "Options >>" opens the copies tab; six Tabs on, past its tab bar, "Print all" and the page set, is
    # the number of copies (a changed dialog shows in the page count below).
    s.focus(dialog)
    height = s.geometry(dialog)[3]
    s.key(dialog, "alt+o")
    wait_until("the print dialog's options to open", lambda: s.geometry(dialog)[3] > height, TIMEOUT_WINDOW)
    s.key(dialog, *["Tab"] * 6, "ctrl+a", "2")
    s.screenshot("e2e-copies-dialog")
    s.key(dialog, "Return")
    wait_until("the print dialog to close", lambda: not s.windows(proc, "Print"), TIMEOUT_WINDOW)
    job = s.new_job(before)
    check_job(job, 2, top, bottom, args.web_host)
    first, second = ([w["text"] for w in page_words(job, page) if w["text"].isdigit()] for page in (1, 2))
    if first == second:
        fail(f"{job.name}: the two copies carry the same numbers")
    copies = job_copies(s, job.stem)
    if copies != 1:
        fail(f"{job.name}: the queue was asked for {copies} copies, not 1")
    expect_silence("an accepting queue")
    no_spool_left("an accepting queue")
    log(f"print-system: two copies asked for gave {job.name}, one copy of two sheets with numbers of their own")

    # A queue that refuses jobs.
    s.cups("cupsreject", QUEUE)
    before = s.queue_jobs("all")
    test_print("e2e-refusing-dialog")
    expect_refusal("a refusing queue", "e2e-refused-message", "not accepting jobs")
    if s.queue_jobs("all") != before:
        fail(f"a refusing queue: jobs {sorted(s.queue_jobs('all') - before)} exist")
    no_spool_left("a refusing queue")
    s.cups("cupsaccept", QUEUE)

    # The server stops while the dialog is open.
    s.click(window, TEST_BUTTON)
    dialog = s.wait_print_dialog(proc)
    s.stop_cupsd()
    s.key(dialog, "Return")
    expect_refusal("a stopped server", "e2e-server-stopped-message", r"\S")
    s.run_cupsd("cupsd-restarted")
    if s.queue_jobs("all") != before:
        fail(f"a stopped server: jobs {sorted(s.queue_jobs('all') - before)} exist after it restarted")
    no_spool_left("a stopped server")

    # A paused queue takes the job and holds it.
    s.cups("cupsdisable", QUEUE)
    test_print("e2e-paused-dialog")
    expect_silence("a paused queue")
    held = wait_until("the held job", lambda: s.queue_jobs("not-completed") - before, TIMEOUT_JOB)
    s.cups("cupsenable", QUEUE)
    job = s.new_job(before)
    if job.stem not in held:
        fail(f"a paused queue: job {job.stem} printed, not the held {sorted(held)}")
    check_job(job, 1, top, bottom, args.web_host)
    no_spool_left("a paused queue")
    log(f"print-system: the paused queue held {job.stem} and printed it once resumed, with no message")
    s.quit(proc, window, "run-print-system")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--pellowin", required=True, help="the program under test")
    p.add_argument("--update-build", help="the program built to take its update host from PELLOWIN_E2E_UPDATE_HOST "
                   "and to echo its message boxes")
    p.add_argument("--version", default="1.1.0", help="the running version, served as the current one")
    p.add_argument("--web-host", default="www.orvane.com", help="the web host the maker line prints")
    p.add_argument("--work", required=True, help="folder for screenshots, logs and print jobs (emptied first)")
    p.add_argument("--steps", default="all", help="comma-separated steps to run, or 'all': " + ", ".join(STEP_NAMES))
    args = p.parse_args()
    # CUPS keeps its daemon and admin tools in sbin, which a user's PATH may lack.
    os.environ["PATH"] = os.environ.get("PATH", "/usr/bin:/bin") + ":/usr/sbin:/sbin"

    enabled = STEP_NAMES if args.steps == "all" else [s.strip() for s in args.steps.split(",") if s.strip()]
    unknown = [s for s in enabled if s not in STEP_NAMES]
    if unknown:
        p.error(f"unknown step(s): {', '.join(unknown)}")
    for name, _, needs in STEPS:
        missing = [n for n in needs if name in enabled and n not in enabled]
        if missing:
            p.error(f"step {name} needs {', '.join(missing)}")

    session = Session(args)
    try:
        run(session, enabled)
    except Failure as e:
        print(f"e2e: FAILED: {e}", file=sys.stderr, flush=True)
        print(f"e2e: screenshots and logs are in {session.work}", file=sys.stderr)
        return 1
    finally:
        session.stop_all()
    for name, what, _ in STEPS:
        print(f"e2e: {'ran    ' if name in enabled else 'NOT RUN'} {name}: {what}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
