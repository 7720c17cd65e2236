#!/usr/bin/env python3
"""Reads a keyed archive with Python's plistlib, checks that it has the platform's
NSKeyedArchiver structure, and prints its object graph as canonical JSON.

Usage: keyed_archive_dump.py ARCHIVE
Exit status 0 and JSON on stdout, or 1 and the first structural fault on stderr.

JSON form: strings, integers and booleans as themselves, reals as {"real": x}, data as
{"data": hex}; instances as {"class": name, "classes": chain, ...} with "items" (arrays),
"entries" (dictionaries), "time" (dates), "data", "string", "ranges" (index sets) or "fields"
(other classes). An instance of another class met again prints as {"class", "same_as": id}.
"raw" describes the binary encoding: the UTF-16 strings, whether an ASCII string holds a
non-ASCII byte, and the 4-byte reals.
"""
import json
import plistlib
import struct
import sys

BUILTIN_CLASS_CHAINS = {
    "NSArray": ["NSArray", "NSObject"],
    "NSMutableArray": ["NSMutableArray", "NSArray", "NSObject"],
    "NSDictionary": ["NSDictionary", "NSObject"],
    "NSMutableDictionary": ["NSMutableDictionary", "NSDictionary", "NSObject"],
    "NSMutableData": ["NSMutableData", "NSData", "NSObject"],
    "NSMutableString": ["NSMutableString", "NSString", "NSObject"],
    "NSDate": ["NSDate", "NSObject"],
    "NSNull": ["NSNull", "NSObject"],
    "NSIndexSet": ["NSIndexSet", "NSObject"],
    "NSMutableIndexSet": ["NSMutableIndexSet", "NSIndexSet", "NSObject"],
}


class Fault(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Fault(message)


def varints(data):
    values, value, shift = [], 0, 0
    for byte in data:
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            values.append(value)
            value, shift = 0, 0
    check(shift == 0, "truncated range data")
    return values


class Reader:
    def __init__(self, plist):
        check(isinstance(plist, dict), "top object is no dictionary")
        check(set(plist) == {"$archiver", "$version", "$top", "$objects"}, f"top keys {sorted(plist)}")
        check(plist["$archiver"] == "NSKeyedArchiver", "$archiver")
        check(plist["$version"] == 100000 and type(plist["$version"]) is int, "$version")
        top = plist["$top"]
        check(isinstance(top, dict) and set(top) == {"root"}, "$top")
        check(isinstance(top["root"], plistlib.UID), "$top root is no UID")
        self.objects = plist["$objects"]
        check(isinstance(self.objects, list) and self.objects[0] == "$null", "$objects[0]")
        self.root = top["root"]
        self.seen = {}

    def uid(self, value):
        check(isinstance(value, plistlib.UID), f"expected a UID, found {value!r}")
        check(value.data < len(self.objects), "UID beyond $objects")
        return value.data

    def class_of(self, instance):
        index = self.uid(instance.get("$class"))
        description = self.objects[index]
        check(isinstance(description, dict) and set(description) == {"$classname", "$classes"},
              f"class dictionary {description!r}")
        name, chain = description["$classname"], description["$classes"]
        check(isinstance(chain, list) and chain and chain[0] == name, f"class chain {chain!r}")
        if name in BUILTIN_CLASS_CHAINS:
            check(chain == BUILTIN_CLASS_CHAINS[name], f"class chain of {name}: {chain!r}")
        return name, chain

    def resolve(self, reference):
        index = self.uid(reference)
        if index == 0:
            return None
        value = self.objects[index]
        if isinstance(value, bool) or isinstance(value, (int, str)):
            return value
        if isinstance(value, float):
            return {"real": value}
        if isinstance(value, bytes):
            return {"data": value.hex()}
        check(isinstance(value, dict), f"unexpected object {value!r}")
        name, chain = self.class_of(value)
        out = {"class": name, "classes": chain}
        fields = {k: v for k, v in value.items() if k != "$class"}
        if name in ("NSArray", "NSMutableArray"):
            check(set(fields) == {"NS.objects"}, f"{name} keys {sorted(fields)}")
            out["items"] = [self.resolve(item) for item in fields["NS.objects"]]
        elif name in ("NSDictionary", "NSMutableDictionary"):
            check(set(fields) == {"NS.keys", "NS.objects"}, f"{name} keys {sorted(fields)}")
            keys, values = fields["NS.keys"], fields["NS.objects"]
            check(len(keys) == len(values), "NS.keys and NS.objects differ in length")
            entries = {}
            for key, item in zip(keys, values):
                key = self.resolve(key)
                check(isinstance(key, str), f"dictionary key {key!r}")
                entries[key] = self.resolve(item)
            out["entries"] = entries
        elif name == "NSDate":
            check(set(fields) == {"NS.time"} and type(fields["NS.time"]) is float, "NSDate")
            out["time"] = fields["NS.time"]
        elif name in ("NSData", "NSMutableData"):
            check(set(fields) == {"NS.data"} and isinstance(fields["NS.data"], bytes), name)
            out["data"] = fields["NS.data"].hex()
        elif name in ("NSString", "NSMutableString"):
            check(set(fields) == {"NS.string"} and isinstance(fields["NS.string"], str), name)
            out["string"] = fields["NS.string"]
        elif name in ("NSIndexSet", "NSMutableIndexSet"):
            count = fields["NSRangeCount"]
            check(type(count) is int, "NSRangeCount")
            if count == 0:
                check(set(fields) == {"NSRangeCount"}, "empty index set")
                out["ranges"] = []
            elif count == 1:
                check(set(fields) == {"NSRangeCount", "NSLocation", "NSLength"}, "one-range index set")
                out["ranges"] = [[fields["NSLocation"], fields["NSLength"]]]
            else:
                check(set(fields) == {"NSRangeCount", "NSRangeData"}, "index set keys")
                data = self.objects[self.uid(fields["NSRangeData"])]
                name_of_data, _ = self.class_of(data)
                check(name_of_data == "NSMutableData", "range data is no NSMutableData")
                numbers = varints(data["NS.data"])
                check(len(numbers) == 2 * count, "range data does not match NSRangeCount")
                out["ranges"] = [numbers[i:i + 2] for i in range(0, len(numbers), 2)]
        elif name == "NSNull":
            check(not fields, "NSNull with fields")
        else:
            if index in self.seen:
                return {"class": name, "same_as": self.seen[index]}
            self.seen[index] = len(self.seen) + 1
            out["id"] = self.seen[index]
            out["fields"] = {key: self.resolve(ref) for key, ref in fields.items()}
        return out


def raw_scan(data):
    """Walks the offset table itself: how strings and reals are encoded."""
    offset_size, ref_size, count, _top, table = struct.unpack(">6xBBQQQ", data[-32:])
    utf16, ascii_non_ascii, singles = [], False, []
    for i in range(count):
        at = table + i * offset_size
        offset = int.from_bytes(data[at:at + offset_size], "big")
        marker = data[offset]
        high, low = marker >> 4, marker & 0x0F
        start, length = offset + 1, low
        if high in (0x5, 0x6) and low == 0x0F:
            width = 1 << (data[offset + 1] & 0x0F)
            length = int.from_bytes(data[offset + 2:offset + 2 + width], "big")
            start = offset + 2 + width
        if high == 0x5:
            ascii_non_ascii |= any(b >= 0x80 for b in data[start:start + length])
        elif high == 0x6:
            utf16.append(data[start:start + 2 * length].decode("utf-16-be"))
        elif marker == 0x22:
            singles.append(struct.unpack(">f", data[offset + 1:offset + 5])[0])
    return {"utf16": sorted(set(utf16)), "asciiNonAscii": ascii_non_ascii, "singles": singles}


def main():
    with open(sys.argv[1], "rb") as handle:
        data = handle.read()
    try:
        reader = Reader(plistlib.loads(data, fmt=plistlib.FMT_BINARY))
        result = {"root": reader.resolve(reader.root), "raw": raw_scan(data)}
    except (Fault, KeyError, TypeError, plistlib.InvalidFileException) as fault:
        print(f"not a platform keyed archive: {fault}", file=sys.stderr)
        return 1
    print(json.dumps(result, sort_keys=True, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
