#!/usr/bin/env python3
"""Walks Tavrick with the keyboard alone, through the real accessibility bus.

With one document in the app's folder, types as a person would and reads what a screen reader
hears: open the document from the list, go back to its row, check that the menu key and Return
delete nothing, start a tool from the tools grid, dismiss its alert with Escape (see bus_session.py for how the app is started and what the exit codes mean).
"""
import sys

from bus_session import app_on_bus, fail, find, focused, gone, one_page_pdf, press, shown, tab_to


def main():
    if len(sys.argv) != 2:
        fail("usage: keyboard_path.py <path of the tavrick executable>")
    with app_on_bus(sys.argv[1], {"Report.pdf": one_page_pdf()}) as app:
        if not find(app, shown("list item", "Report")):
            fail("the home list does not show the document \"Report\" as a list item")
        if not tab_to(app, focused("list item", "Report")):
            fail("Tab never reached the document's row")
        press("Return")
        title = lambda role, name, states: role in ("heading", "label") and name == "Report"
        if not find(app, title) or not gone(app, shown("list item", "Report")):
            fail("Enter on the row did not open the document")
        print("opened the document from the list")
        press("Escape")
        if not find(app, focused("list item", "Report")):
            fail("Escape did not go back to the list with the focus on the row")
        print("went back with Escape to the row")
        press("Menu")
        press("Return")
        rename = lambda role, name, states: name == "Rename document"
        if not find(app, rename, timeout=5):
            fail("the menu key and Return did not offer the harmless Rename")
        press("Escape")
        if not gone(app, rename) or not find(app, shown("list item", "Report")):
            fail("the menu key and Return changed the list")
        print("the menu key and Return deleted nothing")

        if not tab_to(app, focused("page tab", "Tools")):
            fail("Tab never reached the \"Tools\" tab")
        press("space")
        if not tab_to(app, focused("push button", "Merge PDF")):
            fail("Tab never reached the tools grid")
        press("Right")
        press("Right")
        if not find(app, focused("push button", "Scanner"), timeout=3):
            fail("the arrow keys did not move to the \"Scanner\" tile")
        press("Return")
        alert = lambda role, name, states: "No scanner found." in (name or "")
        if not find(app, alert, timeout=30):
            fail("the \"Scanner\" tool did not answer with its alert")
        print("started a tool from the grid")
        press("Escape")
        if not gone(app, alert):
            fail("Escape did not dismiss the alert")
        print("dismissed the alert with Escape")
        print("PASS")


if __name__ == "__main__":
    main()
