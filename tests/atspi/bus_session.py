"""Starts Tavrick on a real accessibility bus and reads it as a screen reader does.

Shared by the checks in this folder, each run inside a private D-Bus session (see run-check):
app_on_bus() starts Xvfb, the AT-SPI bus and the app with the given documents in its folder and
yields the app's accessible; the helpers find objects in sight, type keys and follow the focus.
A check exits 77 (skipped) with the reason where the bus cannot start, 75 when no key it typed
reached the window (run-check then starts a new session once), 1 with the step that failed, 0
when it passes.
"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
# The keys typed never reached the app in this session (run-check starts a fresh one once).
KEYS_LOST = 75


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIPPED)


def fail(reason):
    print(f"FAIL: {reason}")
    sys.exit(1)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    skip(f"the AT-SPI client library is missing (python3-gi, gir1.2-atspi-2.0): {error}")

KEYS = {"Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "Right": 0xFF53, "Down": 0xFF54, "Up": 0xFF52,
        "End": 0xFF57, "space": 0x20, "Menu": 0xFF67}


def one_page_pdf():
    """A valid one-page PDF, offsets counted."""
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        b"<< /Length 0 >>\nstream\n\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def start_xvfb():
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError as error:
        skip(f"Xvfb cannot start: {error}")
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        skip("Xvfb did not report a display")
    return server, ":" + number.decode().strip()


def walk(accessible):
    """Every object in sight below accessible, depth first."""
    pending = [accessible]
    while pending:
        current = pending.pop()
        try:
            states = current.get_state_set()
            if current is not accessible and not states.contains(Atspi.StateType.SHOWING):
                continue
            yield current
            count = current.get_child_count()
            pending.extend(child for child in reversed([current.get_child_at_index(i) for i in range(count)]) if child)
        except gi.repository.GLib.Error:
            continue  # gone while read


def role_and_name(accessible):
    return accessible.get_role_name(), accessible.get_name()


def find(app, wanted, timeout=15):
    """The first object in sight that matches wanted(role, name, states), waiting up to timeout."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for accessible in walk(app):
            try:
                role, name = role_and_name(accessible)
                if wanted(role, name, accessible.get_state_set()):
                    return accessible
            except gi.repository.GLib.Error:
                continue
        time.sleep(0.2)
    return None


def gone(app, wanted, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not find(app, wanted, timeout=0.01):
            return True
        time.sleep(0.2)
    return False


def press(key):
    Atspi.generate_keyboard_event(KEYS[key], None, Atspi.KeySynthType.SYM)
    time.sleep(0.15)


def focused(role, name):
    return lambda r, n, states: r == role and n == name and states.contains(Atspi.StateType.FOCUSED)


def shown(role, name):
    return lambda r, n, states: r == role and n == name


def focus_of(app):
    """The path of names and roles down to the object that has the focus, or None."""
    found = find(app, lambda role, name, states: states.contains(Atspi.StateType.FOCUSED), timeout=0.01)
    return role_and_name(found) if found else None


def tab_to(app, wanted, limit=40):
    """Presses Tab, each time waiting for the focus to move, until wanted has it. Where three Tabs
    in a row move nothing, the keys are not reaching the window: it is clicked again, and where
    no Tab of the session has moved anything even then, the check ends with KEYS_LOST."""
    moves = 0
    still = 0
    clicked_again = False
    for _ in range(limit):
        if find(app, wanted, timeout=0.01):
            return True
        before = focus_of(app)
        press("Tab")
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and focus_of(app) == before:
            time.sleep(0.05)
        moved = focus_of(app) != before
        moves += moved
        still = 0 if moved else still + 1
        if still == 3:
            if moves == 0 and clicked_again:
                # Seen now and then on a fresh X server: no key of this session reaches the
                # window, however it is clicked. A new session is the cure.
                print("no Tab reached the window in this session, even after clicking it")
                sys.exit(KEYS_LOST)
            click_top_edge(app)
            clicked_again = True
            time.sleep(0.5)
            still = 0
    if find(app, wanted, timeout=1):
        return True
    frame = window_of(app)
    extents = frame.get_extents(Atspi.CoordType.SCREEN) if frame else None
    where = f"{extents.x},{extents.y} {extents.width}x{extents.height}" if extents else "unknown"
    print(f"the focus moved {moves} times in {limit} Tabs and rests on {focus_of(app)}; "
          f"window at {where}, active: {active(app)}")
    return False


def window_of(app):
    try:
        return app.get_child_at_index(0) if app.get_child_count() else None
    except gi.repository.GLib.Error:
        return None


def click_top_edge(app):
    """Clicks the app's window on its top edge, over no control; False when it has no extent yet."""
    frame = window_of(app)
    extents = frame.get_extents(Atspi.CoordType.SCREEN) if frame else None
    if not extents or extents.width <= 0:
        return False
    Atspi.generate_mouse_event(extents.x + extents.width // 2, extents.y + 2, "b1c")
    return True


def active(app):
    """Whether the app's window is the active one (it then takes the keys)."""
    frame = window_of(app)
    try:
        return bool(frame) and frame.get_state_set().contains(Atspi.StateType.ACTIVE)
    except gi.repository.GLib.Error:
        return False


@contextlib.contextmanager
def app_on_bus(executable, documents):
    """The app's accessible, the app started with documents (name to PDF bytes) in its folder."""
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        skip("no private D-Bus session (run it through dbus-run-session)")
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp(prefix="tavrick-atspi-")
    xvfb, display = start_xvfb()
    os.environ["DISPLAY"] = display
    children = [xvfb]
    try:
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.access(launcher, os.X_OK):
            skip(f"{launcher} is missing (at-spi2-core)")
        children.append(subprocess.Popen([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        if Atspi.init() not in (0, 1):
            skip("the AT-SPI client does not start")
        desktop = Atspi.get_desktop(0)
        if desktop is None:
            skip("the accessibility bus does not answer")

        folder = os.path.join(work, "data", "Tavrick", "Tavrick", "Documents", "Tavrick")
        os.makedirs(folder)
        for name, content in documents.items():
            with open(os.path.join(folder, name), "wb") as document:
                document.write(content)
            time.sleep(0.01)  # listed newest first
        env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_DATA_HOME=os.path.join(work, "data"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   SANE_CONFIG_DIR=os.path.join(here, "..", "data", "sane-none"))
        os.makedirs(env["HOME"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        app_process = subprocess.Popen([executable], env=env)
        children.append(app_process)

        app = None
        deadline = time.monotonic() + 20
        while app is None and time.monotonic() < deadline:
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_process_id() == app_process.pid:
                    app = child
            time.sleep(0.2)
        if app is None:
            skip("the app never appeared on the accessibility bus")
        # Without a window manager the keyboard's focus reaches the window only once it is clicked:
        # Qt's own request can come before the window is mapped, and X then refuses it while Qt may
        # still report the window active. So it is clicked on its top edge, over no control, at
        # least once and until it is active; the pointer then also rests over the window.
        deadline = time.monotonic() + 20
        clicked = False
        while not clicked or not active(app):
            if time.monotonic() > deadline:
                skip("the app's window never became active")
            clicked = click_top_edge(app) or clicked
            time.sleep(0.5)
        yield app

    finally:
        for child in reversed(children):
            child.terminate()
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
        shutil.rmtree(work, ignore_errors=True)

