"""The forms' places in pixels of the client area, as the build writes them
from the forms (forms/forms.json in the build tree, named by TRIMORA_FORMS,
which CTest sets). Rectangles are (left, top, width, height).

As a command, for the shell tests:
    forms.py EDITION client   prints the client area as WIDTHxHEIGHT
    forms.py EDITION NAME     prints a control as LEFT TOP WIDTH HEIGHT
EDITION is full or plain.
"""
import json
import os
import sys


class Form:
    """One edition's form: its client area, its controls by name and its
    Tab order."""

    def __init__(self, data):
        self.client = (data["client"]["width"], data["client"]["height"])
        self.controls = {name: (r["left"], r["top"], r["width"], r["height"])
                         for name, r in data["controls"].items()}
        self.tab_order = list(data["tabOrder"])

    def rect(self, name):
        return self.controls[name]

    def cell(self, row, column):
        return self.controls["p%d%d" % (row, column)]

    def board(self):
        """The nine cells together, from p11's corner to p33's."""
        left, top, _, _ = self.cell(1, 1)
        x, y, width, height = self.cell(3, 3)
        return (left, top, x + width - left, y + height - top)


def load(edition):
    """The form of an edition, "full" or "plain"."""
    path = os.environ.get("TRIMORA_FORMS")
    if not path:
        sys.exit("TRIMORA_FORMS is not set: run the test through CTest")
    with open(path, encoding="utf-8") as file:
        return Form(json.load(file)[edition])


def inset(rect, by):
    """The rectangle inside a border `by` pixels wide."""
    left, top, width, height = rect
    return (left + by, top + by, width - 2 * by, height - 2 * by)


def middle(rect):
    left, top, width, height = rect
    return (left + width // 2, top + height // 2)


if __name__ == "__main__":
    form = load(sys.argv[1])
    if sys.argv[2] == "client":
        print("%dx%d" % form.client)
    else:
        print(*form.rect(sys.argv[2]))
