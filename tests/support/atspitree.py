"""What the tests that play the real programs over the accessibility bus
share: the accessible name of a cell, and walking a tree that may change under
them."""
import re

# "Pole <row>, <column>: <mark>", the mark "puste" on an empty cell.
CELL_NAME = re.compile(r"Pole ([123]), ([123]): (puste|X|O)")


class Vanished(Exception):
    """A part of the tree went away while it was read: a box closing."""


def children(node):
    found = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    if None in found:
        raise Vanished()
    return found


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)
