#!/usr/bin/env python3
"""Builds resources/LocalizationDictionary.wordriftdoc from the key table.

Usage: scripts/make-localisation-document.py [keys.tsv] [output]

The table has a header line and the columns key, where, kind, en, de. A backslash
escape (\\t, \\n, \\r, \\\\) in a text stands for that character. The output is an XML
property list written the way the program's own writer writes it (tabs, sorted keys), so
that a save from the localisation editor changes only what was edited.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_TSV = os.path.join(ROOT, "resources", "localisation-keys.tsv")
DEFAULT_OUT = os.path.join(ROOT, "resources", "LocalizationDictionary.wordriftdoc")

# The editor filters and colours items by kind: 0 short labels, 1 messages and sentences,
# 2 HTML help texts, 3 web addresses.
KINDS = {"label": 0, "message": 1, "html": 2, "url": 3}
ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPES:
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def xml_text(text):
    for c in text:
        if ord(c) < 0x20 and c not in "\t\n\r":
            raise ValueError("control character in %r" % text)
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("\r", "&#13;"))


def read_items(path):
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    header = lines[0].split("\t")
    if header != ["key", "where", "kind", "en", "de"]:
        raise ValueError("unexpected header %r" % header)
    items = []
    seen = set()
    for number, line in enumerate(lines[1:], start=2):
        if not line:
            continue
        fields = line.split("\t")
        if len(fields) != 5:
            raise ValueError("line %d: %d fields" % (number, len(fields)))
        key, where, kind, en, de = fields
        if key in seen:
            raise ValueError("line %d: duplicate key %r" % (number, key))
        seen.add(key)
        items.append({
            "base": key,
            "comment": "",
            "de": unescape(de),
            "description": unescape(where),
            "en": unescape(en),
            "kind": KINDS[kind],
        })
    return items


def write_document(items, path):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
           "\t<key>application</key>", "\t<string>Kalvento</string>",
           "\t<key>baseItems</key>", "\t<array>"]
    for item in items:
        out.append("\t\t<dict>")
        for key in sorted(item):
            value = item[key]
            out.append("\t\t\t<key>%s</key>" % xml_text(key))
            if isinstance(value, int):
                out.append("\t\t\t<integer>%d</integer>" % value)
            else:
                out.append("\t\t\t<string>%s</string>" % xml_text(value))
        out.append("\t\t</dict>")
    out += ["\t</array>", "</dict>", "</plist>", ""]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


def main():
    tsv = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_TSV
    out = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    items = read_items(tsv)
    write_document(items, out)
    print("%d items written to %s" % (len(items), out))


if __name__ == "__main__":
    main()
