#!/usr/bin/python3
"""The picture in words as assistive technology reads it on the desktop.

Starts an X server (Xvfb on a free display), a session D-Bus and the
accessibility bus with its registry (at-spi-bus-launcher), then the built
program with Qt's accessibility on, and acts as a screen reader would through
AT-SPI (pyatspi): it chooses er = 4, 0 S/m and 120 mm, presses "Start", listens
to the program's events during the whole run, reads the picture's accessible
description during the run and after it, and presses "Konec".

What it hears is checked against the narration of the same run computed
without any window (narration_transcript, the same analysis the page speaks
from): the announcements, each the name of a notification element as it
appears, come in the narration's order, first the slab and last the end; the
picture's description is always one the narration gave at that point of the
run, and after the run its last one.

Usage: picture_words_atspi_test.py PROGRAM TRANSCRIPT
Everything it starts, it stops, by process id.
"""

import ctypes
import importlib.util
import os
import signal
import subprocess
import sys
import tempfile
import time

# Waits that only keep a broken program from hanging the test: long enough for
# a sanitizer build with both cores busy elsewhere.
START_UP = 60
EARLY_EXIT = 5
WHOLE_RUN = 480
EXIT = 60

# The choices of the run, as their buttons are named, and their rows in the
# choice tables, for the transcript.
CHOICES = {"permittivity": ("er=4", 2), "conductivity": ("0", 0), "thickness": ("120", 8)}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def read_fd_line(fd):
    """One line a starting server writes to a pipe, without its newline."""
    line = b""
    while not line.endswith(b"\n"):
        c = os.read(fd, 1)
        if not c:
            break
        line += c
    os.close(fd)
    return line.decode().strip()


def x_server_answers(display):
    """Whether a client connects to `display` as Qt does, through libxcb."""
    xcb = ctypes.CDLL("libxcb.so.1")
    xcb.xcb_connect.restype = ctypes.c_void_p
    xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
    xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
    xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
    connection = xcb.xcb_connect(display.encode(), None)
    answers = xcb.xcb_connection_has_error(connection) == 0
    xcb.xcb_disconnect(connection)
    return answers


class Desktop:
    """An X server, a session bus and the accessibility bus of the test's own."""

    def __enter__(self):
        self.processes = []
        self.runtime = tempfile.TemporaryDirectory()
        self.display = self.start_x_server()
        read, write = os.pipe()
        self.start(["dbus-daemon", "--session", "--nofork", "--print-address=%d" % write], pass_fds=[write])
        os.close(write)
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=read_fd_line(read),
                        XDG_RUNTIME_DIR=self.runtime.name)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        # The launcher starts the accessibility bus, which starts the registry:
        # a process group of their own, ended as one.
        self.launcher = self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                   env=self.env, start_new_session=True)
        return self

    def start_x_server(self):
        """A display that answers. A server that is ending as ours starts may
        still remove the socket of the display number it frees, which ours
        has just taken: then ours answers no one, and another is started."""
        for attempt in range(3):
            read, write = os.pipe()
            server = self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                pass_fds=[write])
            os.close(write)
            display = ":" + read_fd_line(read)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                if x_server_answers(display):
                    return display
                time.sleep(0.1)
            print("Xvfb on %s does not answer; starting another" % display, flush=True)
            server.terminate()
            server.wait()
        raise RuntimeError("no Xvfb answered")

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                if process is self.launcher:
                    os.killpg(process.pid, signal.SIGTERM)
                else:
                    process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        try:
            os.killpg(self.launcher.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.runtime.cleanup()


def transcript(program):
    """The narration of the run without a window: its announcements in order,
    the descriptions it gave in order, and its last description."""
    rows = [str(row) for _, row in CHOICES.values()]
    output = subprocess.run([program, *rows], check=True, capture_output=True, text=True, timeout=WHOLE_RUN).stdout
    announcements, descriptions = [], []
    for line in output.splitlines():
        kind, _, text = line.partition(" ")
        if kind == "announce":
            announcements.append(text)
        elif kind == "describe" and (not descriptions or descriptions[-1] != text):
            descriptions.append(text)
    return announcements, descriptions


def made_of_sentences(text, sentences, position):
    """Where the narration goes on after `text`, if `text` is made of its
    sentences from `position` on, in their order, some perhaps left out."""
    text = text.strip()
    used = False
    while text and position < len(sentences):
        if text.startswith(sentences[position]):
            text = text[len(sentences[position]):].lstrip()
            used = True
        position += 1
    return position if used and not text else None


def main(program, transcript_program):
    expected_announcements, expected_descriptions = transcript(transcript_program)
    if not check(expected_announcements and expected_descriptions, "the transcript is empty"):
        return

    # A program that cannot reach its display ends at once, as it has under
    # load with a display that had just answered: then everything starts anew.
    outside = dict(os.environ)
    for attempt in range(3):
        os.environ.clear()
        os.environ.update(outside)
        with Desktop() as desktop:
            os.environ.update(DISPLAY=desktop.env["DISPLAY"], DBUS_SESSION_BUS_ADDRESS=desktop.env["DBUS_SESSION_BUS_ADDRESS"],
                              XDG_RUNTIME_DIR=desktop.env["XDG_RUNTIME_DIR"])
            # Leaks at exit are checked on a short run's normal end elsewhere; Konec ends this one.
            asan = os.environ.get("ASAN_OPTIONS")
            program_env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                               QT_QPA_PLATFORM="xcb", ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
            # Three times the design pace: a run of some seven seconds, long
            # enough for the description to be rewritten during it.
            window = desktop.start([program, "--steps-per-second=6000"], env=program_env)
            try:
                status = window.wait(timeout=EARLY_EXIT)
            except subprocess.TimeoutExpired:
                listen(window, expected_announcements, expected_descriptions)
                return
            print("the program ended at once (status %d); again, with another X server and buses" % status, flush=True)
    check(False, "the program did not start on any of three X servers")


def listen(window, expected_announcements, expected_descriptions):
    # libatspi finds the buses from the environment when it is first used.
    import pyatspi
    from gi.repository import GLib

    def wait_for(condition, seconds, step=0.1):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = condition()
            if found:
                return found
            time.sleep(step)
        return None

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "fdtd_slab":
                return app
        return None

    def find(root, role, name=None):
        return pyatspi.utils.findDescendant(
            root, lambda o: o.getRole() == role and (name is None or o.name == name), breadth_first=True)

    app = wait_for(application, START_UP, 0.2)
    if not check(app is not None, "the program did not register with the accessibility bus"):
        return

    # The window's controls, once the window is there.
    def controls():
        found = {"picture": find(app, pyatspi.ROLE_IMAGE),
                 "Start": find(app, pyatspi.ROLE_PUSH_BUTTON, "Start"),
                 "Konec": find(app, pyatspi.ROLE_PUSH_BUTTON, "Konec")}
        found.update({name: find(app, pyatspi.ROLE_RADIO_BUTTON, name) for name, _ in CHOICES.values()})
        return found if all(found.values()) else None

    found = wait_for(controls, START_UP, 0.5)
    if not check(found is not None, "the picture, Start, Konec or a choice is missing from the accessible tree"):
        return
    picture, start, konec = found["picture"], found["Start"], found["Konec"]
    radios = {group: found[name] for group, (name, _) in CHOICES.items()}
    print("picture: %r, role %s" % (picture.name, picture.getRoleName()), flush=True)
    check(picture.name == "Elektricke pole podel mrizky: prubeh pole, obrys desky a osa", "the picture has no name")

    heard = []          # (seconds since Start, announcement)
    descriptions = []   # (seconds since Start, description) as read, whenever read
    description_events = []
    started = [None]

    def since_start():
        return time.monotonic() - started[0] if started[0] else 0.0

    def read_description():
        try:
            picture.clearCache()
            text = picture.description
        except Exception:  # the program is gone: the checks below say so
            return None
        if not descriptions or descriptions[-1][1] != text:
            descriptions.append((since_start(), text))
        return text

    def on_event(event):
        if event.type.startswith("object:state-changed:showing"):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                heard.append((since_start(), event.source.name))
        elif event.type.startswith("object:property-change:accessible-description"):
            if event.source == picture:
                description_events.append(since_start())
                read_description()

    # As Orca does: libatspi drops a name it keeps for an object only when the
    # client hears that object's name change.
    events = ["object:state-changed:showing", "object:state-changed:checked",
              "object:property-change:accessible-name", "object:property-change:accessible-description"]
    pyatspi.Registry.registerEventListener(on_event, *events)

    def checked(radio):
        radio.clearCache()
        return radio.getState().contains(pyatspi.STATE_CHECKED)

    for radio in radios.values():
        if not checked(radio):
            radio.queryAction().doAction(0)
        check(wait_for(lambda: checked(radio), START_UP), "%s was not checked" % radio.name)

    before = read_description()
    print("before the run: %r" % before, flush=True)

    # "Start" as a screen reader presses it, then the run heard until its end:
    # the narration's last announcement and last description.
    started[0] = time.monotonic()
    start.queryAction().doAction(0)
    done = [False]

    def poll():
        text = read_description()
        ended = heard and heard[-1][1].endswith(expected_announcements[-1]) and text == expected_descriptions[-1]
        if ended or window.poll() is not None or since_start() > WHOLE_RUN:
            done[0] = ended
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(250, poll)
    pyatspi.Registry.start()
    run_seconds = since_start()
    pyatspi.Registry.deregisterEventListener(on_event, *events)

    print("announcements heard (seconds after Start):", flush=True)
    for at, text in heard:
        print("  %6.2f  %s" % (at, text))
    print("descriptions read (seconds after Start):")
    for at, text in descriptions:
        print("  %6.2f  %s" % (at, text))
    print("run heard to its end in %.1f s; %d description events" % (run_seconds, len(description_events)), flush=True)

    check(done[0], "the run's end was not heard within %d s" % WHOLE_RUN)
    # Announcements: the narration's sentences, in its order, several in one
    # where they came within a second; a newer state may replace one not yet
    # said, but the slab comes first and the end last.
    said = [text for _, text in heard]
    position = 0
    for text in said:
        position = made_of_sentences(text, expected_announcements, position)
        check(position is not None, "announced out of the narration's order: %r" % text)
        if position is None:
            break
    check(said[:1] == expected_announcements[:1], "the first announcement is not the slab's: %r" % said[:1])
    check(said[-1:] and said[-1].endswith(expected_announcements[-1]),
          "the last announcement is not the end's: %r" % said[-1:])
    # Descriptions: each one the narration gave, in its order; the last after the run.
    position = 0
    for _, text in descriptions:
        if check(text in expected_descriptions[position:], "described out of the narration's order: %r" % text):
            position = expected_descriptions.index(text, position)
    check(descriptions[-1][1] == expected_descriptions[-1], "the description after the run is not the narration's last")
    check(len(descriptions) > 2, "the description was not rewritten during the run")
    # At most one of each a second (and the run's end): how often the program
    # rewrites them, whatever the delays of the bus.
    check(len(heard) <= run_seconds + 2, "%d announcements in %.1f s" % (len(heard), run_seconds))
    check(len(description_events) >= 2, "the picture sent no description changes")
    check(len(description_events) <= run_seconds + 2,
          "%d description changes in %.1f s" % (len(description_events), run_seconds))

    konec.queryAction().doAction(0)
    try:
        status = window.wait(timeout=EXIT)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "Konec did not end the program with status 0: %r" % status)


if __name__ == "__main__":
    # Looked for, not imported: imported, it would look for the buses now.
    if importlib.util.find_spec("pyatspi") is None:
        sys.exit("pyatspi is missing: scripts/install-deps installs python3-pyatspi")
    main(sys.argv[1], sys.argv[2])
    sys.exit(1 if failures else 0)
