#!/usr/bin/env python3
"""Listens to Tavrick as a screen reader does, through the real accessibility bus.

With a list of documents longer than the window, Tab enters the list and End moves to its last
row while its rows are reused. A reader keeps the name of each object it has met and reads it
again only when the app says it changed (a name-change event), as screen readers and client
caches do; what it announces on each focus event under that rule is what Enter must open. See
bus_session.py for how the app is started and the exit codes.
"""
import sys
import time

from bus_session import Atspi, GLib, app_on_bus, fail, find, gone, one_page_pdf, press, shown, tab_to, walk

DOCUMENTS = [f"Report {number:02}" for number in range(1, 17)]


class Heard:
    """The focus events heard, each as the role and the kept name of its object."""

    def __init__(self, app):
        self.focus = []
        self._names = {}
        for accessible in walk(app):  # what the reader has met so far
            self._names.setdefault(hash(accessible), accessible.get_name())
        self._focus = Atspi.EventListener.new(self._on_focus)
        self._focus.register("object:state-changed:focused")
        self._renamed = Atspi.EventListener.new(self._on_name)
        self._renamed.register("object:property-change:accessible-name")

    def _on_focus(self, event):
        if event.detail1:
            name = self._names.setdefault(hash(event.source), event.source.get_name())
            self.focus.append((event.source.get_role_name(), name))

    def _on_name(self, event):
        self._names[hash(event.source)] = event.source.get_name()

    def settle(self, seconds=1.5):
        """Lets the events that are on their way arrive."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.05)


def row(role, name, states):
    return role == "list item" and states.contains(Atspi.StateType.FOCUSED)


def main():
    if len(sys.argv) != 2:
        fail("usage: screen_reader.py <path of the tavrick executable>")
    with app_on_bus(sys.argv[1], {name + ".pdf": one_page_pdf() for name in DOCUMENTS}) as app:
        if not find(app, lambda role, name, states: role == "list item" and name in DOCUMENTS):
            fail("the home list does not show the documents")
        heard = Heard(app)
        if not tab_to(app, row):
            fail("Tab never reached a row of the list")
        heard.settle()
        if not heard.focus or heard.focus[-1][0] != "list item":
            fail(f"entering the list was not announced on its row: {heard.focus[-3:]}")
        print(f"entering the list announced {heard.focus[-1]}")

        press("End")
        heard.settle()
        role, announced = heard.focus[-1]
        if role != "list item" or announced not in DOCUMENTS:
            fail(f"End was not announced on a row: {heard.focus[-3:]}")
        print(f"End announced {announced}")
        press("Return")
        opened = lambda role, name, states: role in ("heading", "label") and name == announced
        if not find(app, opened) or not gone(app, shown("list item", announced)):
            fail(f"Enter did not open \"{announced}\", the row the reader announced")
        print(f"Enter opened {announced}")
        print("PASS")


if __name__ == "__main__":
    main()
