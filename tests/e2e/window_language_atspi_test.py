#!/usr/bin/python3
"""The window's language as assistive technology reads it on the desktop.

In an X server, a session D-Bus and an accessibility bus of the test's own
(picture_words_atspi_test.Desktop), the built program is started with German
as the system's language (LANG, LC_ALL and LANGUAGE) and each of a few
--language values; through AT-SPI (pyatspi), as a screen reader would, the
test reads the window's name, its buttons', its group boxes' and the picture's,
and asks the application its locale (org.a11y.atspi.Application.GetLocale,
which Qt 6.4's bridge answers with Qt's default locale and which is all it
tells of the language: it gives no accessible object a locale of its own).
Then it presses the second button, which quits.

Without --language the window speaks Czech, as designed, whatever the
system's language; with it, the language asked for. The texts expected are
the catalogues' in po/ (read with polib), their Czech sources where a
catalogue has no translation yet.

Usage: window_language_atspi_test.py PROGRAM PO_FOLDER
Everything it starts, it stops, by process id.
"""

import importlib.util
import os
import subprocess
import sys
import time

import polib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import picture_words_atspi_test as desktop_test  # noqa: E402  (its Desktop, waits and checks)

check = desktop_test.check
START_UP, EARLY_EXIT, EXIT = desktop_test.START_UP, desktop_test.EARLY_EXIT, desktop_test.EXIT

# The system's language, which must not choose the window's.
GERMAN_SYSTEM = {"LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8", "LANGUAGE": "de"}

# --language given (None: none) | the catalogue expected | Qt's locale name for it
CASES = [
    (None, "cs", "cs_CZ"),
    ("en", "en", "en_US"),
    ("EN-GB", "en", "en_US"),
    ("de_DE.UTF-8", "de", "de_DE"),
    ("uk", "uk", "uk_UA"),
]

# The window's designed texts, the catalogues' sources: its title, the
# picture's name, the two buttons and the three group boxes.
TITLE = "Vlna jdouci skrz desku - 1D FDTD"
PICTURE = "Elektricke pole podel mrizky: prubeh pole, obrys desky a osa"
BUTTONS = ["Start", "Konec"]
GROUPS = ["Epsilon er desky", "Vodivost desky S/m", "Sila desky mm"]


def translations(po_folder, tag):
    """The catalogue's texts as the program uses them: the translation where
    there is one, not fuzzy; the source otherwise."""
    catalogue = polib.pofile(os.path.join(po_folder, tag + ".po"))
    found = {entry.msgid: entry.msgstr for entry in catalogue.translated_entries() if not entry.msgctxt}
    return lambda source: found.get(source) or source


def a11y_bus():
    """The accessibility bus, as its launcher on the session bus tells it."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def application_locale(bus, app):
    """What the application answers a screen reader that asks its locale
    (LC_MESSAGES, 5 in AT-SPI's numbering)."""
    from gi.repository import Gio, GLib
    reply = bus.call_sync(app.app.bus_name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application",
                          "GetLocale", GLib.Variant("(u)", (5,)), GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE,
                          10000, None)
    return reply.unpack()[0]


def wait_for(condition, seconds, step=0.2):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(step)
    return None


def read_window(program, desktop, argument, tag, locale, texts):
    """One case: the program started with `argument`, read and quit; what
    went wrong, where the program ended at once."""
    label = "--language=%s" % argument if argument else "no --language"
    arguments = [program] + (["--language=" + argument] if argument else [])
    asan = os.environ.get("ASAN_OPTIONS")
    env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
               ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0", **GERMAN_SYSTEM)
    window = desktop.start(arguments, env=env)
    # Before libatspi is first used, another X server and buses can still be
    # had: then the program is given the time to end at once.
    if "pyatspi" not in sys.modules:
        try:
            status = window.wait(timeout=EARLY_EXIT)
            return "ended at once with status %d" % status
        except subprocess.TimeoutExpired:
            pass
    import pyatspi

    def application():
        if window.poll() is not None:
            return "ended"
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            app = desk.getChildAtIndex(i)
            if app is not None and app.name == "fdtd_slab" and app.childCount > 0:
                return app
        return None

    def named(root, name, role=None):
        return pyatspi.utils.findDescendant(
            root, lambda o: o.name == name and (role is None or o.getRole() == role), breadth_first=True)

    expected_buttons = [texts(source) for source in BUTTONS]
    app = wait_for(application, START_UP)
    if app == "ended":
        return "ended at once with status %d" % window.returncode
    if check(app is not None, "%s: the program did not register with the accessibility bus" % label):
        # The window, once its controls are there.
        frame = wait_for(lambda: named(app, expected_buttons[-1], pyatspi.ROLE_PUSH_BUTTON) and app.getChildAtIndex(0),
                         START_UP)
        if check(frame is not None, "%s: no button %r" % (label, expected_buttons[-1])):
            print("%s: window %r, application locale %s" % (label, frame.name, application_locale(a11y_bus(), app)),
                  flush=True)
            check(frame.name == texts(TITLE), "%s: the window is named %r, not %r" % (label, frame.name, texts(TITLE)))
            picture = named(app, texts(PICTURE), pyatspi.ROLE_IMAGE)
            check(picture is not None, "%s: no picture named %r" % (label, texts(PICTURE)))
            for name in expected_buttons:
                check(named(app, name, pyatspi.ROLE_PUSH_BUTTON) is not None, "%s: no button %r" % (label, name))
            for source in GROUPS:
                check(named(app, texts(source)) is not None, "%s: no group box %r" % (label, texts(source)))
            said = application_locale(a11y_bus(), app)
            check(said == locale, "%s: the application's locale is %r, not %r" % (label, said, locale))
            named(app, expected_buttons[-1], pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
    try:
        status = window.wait(timeout=EXIT)
    except subprocess.TimeoutExpired:
        window.kill()
        status = window.wait()
    check(status == 0, "%s: the second button did not end the program with status 0: %r" % (label, status))
    return None


def main(program, po_folder):
    outside = dict(os.environ)
    remaining = list(CASES)
    # A program that cannot reach its display ends at once, as it has under
    # load with a display that had just answered: then its case starts anew,
    # with another X server and buses.
    for attempt in range(3):
        os.environ.clear()
        os.environ.update(outside)
        with desktop_test.Desktop() as desktop:
            # libatspi finds the buses from the environment when it is first used.
            os.environ.update(DISPLAY=desktop.env["DISPLAY"],
                              DBUS_SESSION_BUS_ADDRESS=desktop.env["DBUS_SESSION_BUS_ADDRESS"],
                              XDG_RUNTIME_DIR=desktop.env["XDG_RUNTIME_DIR"])
            while remaining:
                argument, tag, locale = remaining[0]
                trouble = read_window(program, desktop, argument, tag, locale, translations(po_folder, tag))
                if trouble and "pyatspi" in sys.modules:
                    # libatspi keeps the buses it first found.
                    check(False, "the program %s where it had run before" % trouble)
                    return
                if trouble:
                    print("the program %s; again, with another X server and buses" % trouble, flush=True)
                    break
                remaining.pop(0)
        if not remaining:
            return
    check(False, "the program did not start on any of three X servers")


if __name__ == "__main__":
    # Looked for, not imported: imported, it would look for the buses now.
    if importlib.util.find_spec("pyatspi") is None:
        sys.exit("pyatspi is missing: scripts/install-deps installs python3-pyatspi")
    main(sys.argv[1], sys.argv[2])
    sys.exit(1 if desktop_test.failures else 0)
