"""Reads an archive's database with plistlib and prints what it holds as JSON: the root keys,
each value's type (with the stored width of reals and integers) and the container data's graph.
Usage: read_database.py <package folder>"""
import json
import os
import struct
import sys

from keyed_archive import unarchive


class RawPlist:
    """Just enough of a binary property list to see how each "$objects" entry is stored."""

    def __init__(self, data):
        self.data = data
        self.offset_size, self.ref_size, count, self.top, table = struct.unpack(">6xBBQQQ", data[-32:])
        self.offsets = [int.from_bytes(data[table + i * self.offset_size:table + (i + 1) * self.offset_size], "big")
                        for i in range(count)]

    def _length(self, pos):
        marker = self.data[pos]
        length = marker & 0x0F
        pos += 1
        if length == 0x0F:
            size = 1 << (self.data[pos] & 0x0F)
            length = int.from_bytes(self.data[pos + 1:pos + 1 + size], "big")
            pos += 1 + size
        return length, pos

    def _refs(self, pos, n):
        return [int.from_bytes(self.data[pos + i * self.ref_size:pos + (i + 1) * self.ref_size], "big")
                for i in range(n)]

    def marker(self, index):
        return self.data[self.offsets[index]]

    def string(self, index):
        pos = self.offsets[index]
        kind = self.data[pos] >> 4
        length, pos = self._length(pos)
        if kind == 0x5:
            return self.data[pos:pos + length].decode("ascii")
        return self.data[pos:pos + 2 * length].decode("utf-16-be")

    def dictionary(self, index):
        length, pos = self._length(self.offsets[index])
        keys = self._refs(pos, length)
        values = self._refs(pos + length * self.ref_size, length)
        return {self.string(k): v for k, v in zip(keys, values)}

    def array(self, index):
        length, pos = self._length(self.offsets[index])
        return self._refs(pos, length)

    def object_markers(self):
        """The marker byte of each "$objects" entry, by UID."""
        objects = self.array(self.dictionary(self.top)["$objects"])
        return [self.marker(ref) for ref in objects]


def describe(value):
    if isinstance(value, bool):
        return {"type": "bool", "value": value}
    if isinstance(value, int):
        return {"type": "integer", "value": value}
    if isinstance(value, float):
        return {"type": "real", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, bytes):
        return {"type": "data", "size": len(value)}
    if value is None:
        return {"type": "null"}
    return {"type": "object", "class": value["$class"]}


def main(package):
    with open(os.path.join(package, "Kalvento.kvtdb"), "rb") as f:
        data = f.read()
    root, top, objects = unarchive(data)
    markers = RawPlist(data).object_markers()
    assert root["$class"] in ("NSDictionary", "NSMutableDictionary")
    out = {"rootClass": root["$class"], "keys": sorted(root["items"].keys()), "values": {}}
    # The UID under each root key, to find how the value itself is stored.
    root_entry = objects[top["$top"]["root"].data]
    uid_by_key = {objects[k.data]: v.data for k, v in zip(root_entry["NS.keys"], root_entry["NS.objects"])}
    for key, value in root["items"].items():
        if isinstance(value, dict) and value["$class"].endswith("Dictionary"):
            entry = {"type": "dictionary", "class": value["$class"],
                     "items": {k: describe(v) for k, v in value["items"].items()}}
        else:
            entry = describe(value)
        if entry["type"] == "real":
            entry["bytes"] = 1 << (markers[uid_by_key[key]] & 0x0F)
        if entry["type"] == "object":
            entry["classes"] = value["$classes"]
        out["values"][key] = entry
    company, _, _ = unarchive(root["items"]["companyData"])
    container = company["items"]["container"]
    out["companyClass"] = company["$class"]
    out["container"] = {
        "class": container["$class"],
        "classes": container["$classes"],
        "keys": sorted(k for k in container if not k.startswith("$")),
        "groups": [
            {
                "class": g["$class"],
                "keys": sorted(k for k in g if not k.startswith("$")),
                "documents": [
                    {"class": d["$class"], "keys": sorted(k for k in d if not k.startswith("$")),
                     "tags": d.get("tags"), "fileDate": d.get("fileDate")}
                    for d in g["documents"]["items"]
                ],
            }
            for g in container["groups"]["items"]
        ],
        "logs": [l["$class"] for l in container["logs"]["items"]],
    }
    prefs = root["items"]["preferences"]
    out["preferences"] = {k: v for k, v in prefs.items() if not k.startswith("$") and not isinstance(v, dict)}
    json.dump(out, sys.stdout, sort_keys=True, default=str)


if __name__ == "__main__":
    main(sys.argv[1])
