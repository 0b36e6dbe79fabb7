#!/usr/bin/env python3
"""Writes resources/parameters.xml, the parameter-definition text compiled into the editor,
from the table in parameter_table.py.

    generate_parameters.py            rewrite the file
    generate_parameters.py --check    fail when the checked-in file differs from the table
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import parameter_table  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUTPUT = os.path.join(REPO, "resources", "parameters.xml")

ATTRIBUTE_ORDER = ["name", "type", "units", "min", "max", "cc", "midiStart", "midiRange",
                   "progOffset", "progStart", "progRange"]


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def attributes(r, quote):
    parts = []
    for key in ATTRIBUTE_ORDER:
        value = r[key]
        if value is None:
            continue
        text = value if isinstance(value, str) else str(value)
        parts.append('%s="%s"' % (key, quote(text)))
    return " ".join(parts)


def render(rows, quote=escape):
    lines = ["<parameters>"]
    for r in rows:
        if r["type"] == "enum":
            lines.append("<parameter %s >" % attributes(r, quote))
            lines += ['    <enum name="%s"/>' % quote(n) for n in r["names"]]
            lines.append("</parameter>")
        else:
            lines.append("<parameter %s />" % attributes(r, quote))
    lines.append("</parameters>")
    return "\n".join(lines) + "\n"


def check_rules(rows):
    """The structural rules of the table; a slip in the data stops the generator."""
    names = [r["name"] for r in rows]
    assert len(names) == len(set(names)), "duplicate names"
    assert len(rows) == 524, len(rows)
    kinds = [r["type"] for r in rows]
    assert (kinds.count("int"), kinds.count("enum"), kinds.count("bool")) == (343, 162, 19)
    assert sum(1 for r in rows if r["cc"] < 1000) == 99
    assert sum(1 for r in rows if r["units"]) == 6
    for r in rows:
        if r["type"] != "bool":
            assert r["max"] - r["min"] == r["midiRange"], r["name"]
        if r["type"] == "enum":
            assert len([n for n in r["names"] if n]) >= 2, r["name"]
    # The synthesizer's own text has this size (">" unescaped, no final line break); any slip
    # in a row's numbers or names changes it.
    assert len(render(rows, quote=lambda text: text)) - 1 == 210826


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    rows = parameter_table.rows()
    check_rules(rows)
    text = render(rows)

    if args.check:
        with open(OUTPUT, encoding="utf-8", newline="") as f:
            if f.read() != text:
                print("%s is out of date: run %s" % (OUTPUT, __file__), file=sys.stderr)
                return 1
        return 0

    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
