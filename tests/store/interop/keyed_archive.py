"""A small keyed-archive writer and reader over plistlib, independent of the program's own.

The writer produces the platform's binary keyed-archive form: "$archiver" "NSKeyedArchiver",
"$version" 100000, "$top" {"root": UID}, "$objects"[0] "$null", class dictionaries with
"$classname" and "$classes", collections as "NS.keys"/"NS.objects", dates as "NS.time"
(seconds since 2001-01-01 UTC).
"""
import datetime
import plistlib

EPOCH_2001 = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)


class Obj:
    """A model object: a class chain and its coded values (None values are left out)."""

    def __init__(self, class_chain, values):
        self.class_chain = class_chain
        self.values = values


class Archiver:
    def __init__(self):
        self.objects = ["$null"]
        self.classes = {}
        self.ids = {}

    def _class(self, chain):
        key = tuple(chain)
        if key not in self.classes:
            self.objects.append({"$classname": chain[0], "$classes": list(chain)})
            self.classes[key] = plistlib.UID(len(self.objects) - 1)
        return self.classes[key]

    def _add(self, item):
        self.objects.append(item)
        return plistlib.UID(len(self.objects) - 1)

    def encode(self, value):
        if value is None:
            return plistlib.UID(0)
        if isinstance(value, Obj):
            if id(value) in self.ids:
                return self.ids[id(value)]
            index = len(self.objects)
            self.objects.append(None)
            uid = plistlib.UID(index)
            self.ids[id(value)] = uid
            entry = {}
            for key, item in value.values.items():
                if item is not None:
                    entry[key] = self.encode(item)
            entry["$class"] = self._class(value.class_chain)
            self.objects[index] = entry
            return uid
        if isinstance(value, (bool, int, float, str, bytes)):
            return self._add(value)
        if isinstance(value, datetime.datetime):
            seconds = (value - EPOCH_2001).total_seconds()
            return self._add({"NS.time": seconds, "$class": self._class(["NSDate", "NSObject"])})
        if isinstance(value, list):
            entry = {"NS.objects": [self.encode(item) for item in value]}
            entry["$class"] = self._class(["NSMutableArray", "NSArray", "NSObject"])
            return self._add(entry)
        if isinstance(value, dict):
            keys = list(value.keys())
            entry = {"NS.keys": [self.encode(k) for k in keys], "NS.objects": [self.encode(value[k]) for k in keys]}
            entry["$class"] = self._class(["NSMutableDictionary", "NSDictionary", "NSObject"])
            return self._add(entry)
        raise TypeError(type(value))

    def archive(self, root):
        top = self.encode(root)
        return plistlib.dumps(
            {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": top}, "$objects": self.objects},
            fmt=plistlib.FMT_BINARY,
        )


def archive(root):
    return Archiver().archive(root)


def unarchive(data):
    """The root object with UIDs resolved: model objects as {"$class": name, key: value},
    collections as lists and dicts, dates as ("date", seconds)."""
    top = plistlib.loads(data)
    assert top["$archiver"] == "NSKeyedArchiver" and top["$version"] == 100000
    objects = top["$objects"]

    def resolve(uid):
        item = objects[uid.data if isinstance(uid, plistlib.UID) else uid]
        if item == "$null":
            return None
        if not isinstance(item, dict) or "$class" not in item:
            return item
        chain = objects[item["$class"].data]["$classes"]
        name = chain[0]
        if name in ("NSArray", "NSMutableArray"):
            return {"$class": name, "items": [resolve(u) for u in item["NS.objects"]]}
        if name in ("NSDictionary", "NSMutableDictionary"):
            return {"$class": name, "items": {resolve(k): resolve(v) for k, v in zip(item["NS.keys"], item["NS.objects"])}}
        if name == "NSDate":
            return {"$class": name, "time": item["NS.time"]}
        result = {"$class": name, "$classes": chain}
        for key, value in item.items():
            if key != "$class":
                result[key] = resolve(value)
        return result

    return resolve(top["$top"]["root"]), top, objects
