#!/usr/bin/env python3
"""Writes keyed archives in the platform's NSKeyedArchiver form with Python's plistlib, as an
implementation independent of ours.

Usage: keyed_archive_write.py OUTPUT CASE     (CASE: model, foreign, record)
       keyed_archive_write.py --seeds FOLDER  (every case, for the fuzzer's corpus)

The form: "$objects" starts with "$null"; an instance takes its UID before its contents;
strings, numbers and plain data are stored inline; dates are NSDate {NS.time}; index sets
{NSRangeCount, NSLocation/NSLength or NSRangeData}; class dictionaries {$classname, $classes}
are shared. Instance keys are written in an order other than the coder's, as the platform's
hashing does.
"""
import os
import plistlib
import sys

UID = plistlib.UID


class Mutable:
    def __init__(self, value):
        self.value = value


class Immutable:
    def __init__(self, value):
        self.value = value


class Date:
    def __init__(self, seconds_since_2001):
        self.seconds = seconds_since_2001


class MutableData:
    def __init__(self, data):
        self.data = data


class MutableString:
    def __init__(self, text):
        self.text = text


class Null:
    pass


class Indexes:
    def __init__(self, ranges, mutable):
        self.ranges = ranges
        self.mutable = mutable


class Instance:
    def __init__(self, chain, fields):
        self.chain = chain
        self.fields = fields


def varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


class Archiver:
    def __init__(self):
        self.objects = ["$null"]
        self.classes = {}
        self.instances = {}
        self.strings = {}

    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def cls(self, *chain):
        if chain[0] not in self.classes:
            self.classes[chain[0]] = self.add({"$classname": chain[0], "$classes": list(chain)})
        return self.classes[chain[0]]

    def instance(self, chain, fill):
        uid = self.add(None)
        entries = fill()
        # "$class" first and the keys reversed: not the order in which they were encoded.
        ordered = {"$class": self.cls(*chain)}
        for key in reversed(list(entries)):
            ordered[key] = entries[key]
        self.objects[uid.data] = ordered
        return uid

    def encode(self, value):
        if value is None:
            return UID(0)
        if isinstance(value, str):
            if value not in self.strings:
                self.strings[value] = self.add(value)
            return self.strings[value]
        if isinstance(value, (bool, int, float, bytes)):
            return self.add(value)
        if isinstance(value, Null):
            return self.instance(["NSNull", "NSObject"], dict)
        if isinstance(value, Date):
            return self.instance(["NSDate", "NSObject"], lambda: {"NS.time": float(value.seconds)})
        if isinstance(value, MutableData):
            return self.instance(["NSMutableData", "NSData", "NSObject"], lambda: {"NS.data": value.data})
        if isinstance(value, MutableString):
            return self.instance(["NSMutableString", "NSString", "NSObject"], lambda: {"NS.string": value.text})
        if isinstance(value, (Mutable, Immutable)):
            mutable = isinstance(value, Mutable)
            items = value.value
            if isinstance(items, list):
                chain = ["NSMutableArray", "NSArray", "NSObject"] if mutable else ["NSArray", "NSObject"]
                return self.instance(chain, lambda: {"NS.objects": [self.encode(i) for i in items]})
            chain = ["NSMutableDictionary", "NSDictionary", "NSObject"] if mutable else ["NSDictionary", "NSObject"]
            return self.instance(chain, lambda: {"NS.keys": [self.encode(k) for k in items],
                                                 "NS.objects": [self.encode(v) for v in items.values()]})
        if isinstance(value, Indexes):
            chain = (["NSMutableIndexSet", "NSIndexSet", "NSObject"] if value.mutable
                     else ["NSIndexSet", "NSObject"])

            def fill():
                entries = {"NSRangeCount": len(value.ranges)}
                if len(value.ranges) == 1:
                    entries["NSLocation"], entries["NSLength"] = value.ranges[0]
                elif value.ranges:
                    data = b"".join(varint(a) + varint(b) for a, b in value.ranges)
                    entries["NSRangeData"] = self.encode(MutableData(data))
                return entries
            return self.instance(chain, fill)
        if isinstance(value, Instance):
            if id(value) not in self.instances:
                uid = self.add(None)
                self.instances[id(value)] = uid
                entries = {key: self.encode(field) for key, field in value.fields.items() if field is not None}
                ordered = {"$class": self.cls(*value.chain)}
                for key in reversed(list(entries)):
                    ordered[key] = entries[key]
                self.objects[uid.data] = ordered
            return self.instances[id(value)]
        raise TypeError(f"cannot archive {value!r}")

    def archive(self, root):
        top = self.encode(root)
        return plistlib.dumps({"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": top},
                               "$objects": self.objects}, fmt=plistlib.FMT_BINARY)


TEST_CHAIN = ["ArchiveTestObject", "KalventoDatabaseObject", "NSObject"]


def model():
    child = Instance(TEST_CHAIN, {"uniqueID": "CHILD-1", "title": "Steuerbescheid für 2023 – Köln",
                                  "selection": Indexes([(5, 3)], False)})
    other = Instance(TEST_CHAIN, {"uniqueID": "CHILD-2", "number": -12, "flag": False})
    return Instance(TEST_CHAIN, {
        "uniqueID": "ROOT-ÄÖÜ",
        "title": "Belege 2024",
        "number": 4294967296,
        "real": 2.5,
        "flag": True,
        "date": Date(740000000.25),
        "data": bytes(range(256)),
        "tags": Mutable(["Rechnung", "Grüße", "日本", Null(), Immutable(["fest"])]),
        "child": child,
        "children": Mutable([child, other, child]),
        "properties": Mutable({"nested": Mutable({"deep": Mutable([Date(-31536000.0), MutableData(b"\x00\x01")])}),
                               "fixed": Immutable({"n": 1}), "text": MutableString("änderbar")}),
        "selection": Indexes([(0, 2), (10, 1), (300, 5), (1 << 33, 2)], True),
    })


def foreign():
    return Mutable([Instance(["ForeignViewClass", "NSView", "NSObject"], {"frame": "{{0, 0}, {10, 10}}"}),
                    "kept", Indexes([], False)])


def record():
    pattern = bytes(range(256)) * 64
    return Immutable({"data": pattern, "quickLook": b"\x89PNG\r\n\x1a\n", "fileIcon": b"icon"})


CASES = {"model": model, "foreign": foreign, "record": record}


def main():
    if sys.argv[1] == "--seeds":
        for name, build in CASES.items():
            with open(os.path.join(sys.argv[2], f"plistlib-{name}.kvtarchive"), "wb") as handle:
                handle.write(Archiver().archive(build()))
        return 0
    with open(sys.argv[1], "wb") as handle:
        handle.write(Archiver().archive(CASES[sys.argv[2]]()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
