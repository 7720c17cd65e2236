"""Plants what a newer or other program may leave in a database, and reads it back raw.

  fidelity.py plant PACKAGE   puts into the container data: a creation date with a part below
                              the millisecond, an object of an unknown class as the first
                              element of the first group's documents, and a dictionary with
                              number keys in the first document's "properties"
  fidelity.py check PACKAGE   prints those as JSON, with the first document's keys whose value
                              is a reference to "$null"
Works on the raw plistlib form only, independent of the program's archiver.
"""
import json
import plistlib
import sys

PLANTED_TIME = 700000000.123456789
DATABASE = "/Kalvento.kvtdb"


def load(data):
    top = plistlib.loads(data)
    return top, top["$objects"]


def classname(objects, instance):
    if not isinstance(instance, dict) or "$class" not in instance:
        return None
    return objects[instance["$class"].data]["$classname"]


def dictionary_items(objects, instance):
    keys = [objects[u.data] for u in instance["NS.keys"]]
    return dict(zip(keys, instance["NS.objects"]))


def find_class(objects, name):
    for i, item in enumerate(objects):
        if isinstance(item, dict) and item.get("$classname") == name:
            return i
    return None


def add(objects, item):
    objects.append(item)
    return plistlib.UID(len(objects) - 1)


def company(package):
    with open(package + DATABASE, "rb") as f:
        outer, outer_objects = load(f.read())
    root = outer_objects[outer["$top"]["root"].data]
    items = dictionary_items(outer_objects, root)
    return outer, outer_objects, items["companyData"].data


def first(objects, name):
    for item in objects:
        if classname(objects, item) == name:
            return item
    raise SystemExit("no " + name)


def plant(package):
    outer, outer_objects, data_uid = company(package)
    top, objects = load(outer_objects[data_uid])
    group = first(objects, "KalventoGroup")
    document = objects[objects[group["documents"].data]["NS.objects"][0].data]
    date_class = find_class(objects, "NSDate")
    if date_class is None:
        date_class = add(objects, {"$classname": "NSDate", "$classes": ["NSDate", "NSObject"]}).data
    document["creationDate"] = add(objects, {"$class": plistlib.UID(date_class), "NS.time": PLANTED_TIME})

    future_class = add(objects, {"$classname": "KalventoFutureThing", "$classes": ["KalventoFutureThing", "NSObject"]})
    future = add(objects, {"$class": future_class, "label": add(objects, "from a newer version"), "count": 7,
                           "$$dollar": add(objects, "escaped")})
    documents = objects[group["documents"].data]
    documents["NS.objects"].insert(0, future)

    dict_class = find_class(objects, "NSDictionary")
    if dict_class is None:
        dict_class = add(objects, {"$classname": "NSDictionary", "$classes": ["NSDictionary", "NSObject"]}).data
    numbered = add(objects, {"$class": plistlib.UID(dict_class), "NS.keys": [add(objects, 1), add(objects, 2)],
                             "NS.objects": [add(objects, "one"), add(objects, "two")]})
    if not isinstance(document.get("properties"), plistlib.UID) or document["properties"].data == 0:
        document["properties"] = add(objects, {"$class": plistlib.UID(dict_class), "NS.keys": [], "NS.objects": []})
    properties = objects[document["properties"].data]
    properties["NS.keys"].append(add(objects, "numbered"))
    properties["NS.objects"].append(numbered)

    outer_objects[data_uid] = plistlib.dumps(top, fmt=plistlib.FMT_BINARY)
    with open(package + DATABASE, "wb") as f:
        f.write(plistlib.dumps(outer, fmt=plistlib.FMT_BINARY))


def check(package):
    outer, outer_objects, data_uid = company(package)
    top, objects = load(outer_objects[data_uid])
    group = first(objects, "KalventoGroup")
    elements = [objects[u.data] for u in objects[group["documents"].data]["NS.objects"]]
    result = {"documents": [classname(objects, e) for e in elements]}
    for e in elements:
        if classname(objects, e) == "KalventoFutureThing":
            result["future"] = {
                "classes": objects[e["$class"].data]["$classes"],
                "label": objects[e["label"].data],
                "count": e["count"],
                "dollar": objects[e["$$dollar"].data],
            }
    document = next(e for e in elements if classname(objects, e) == "KalventoDocument")
    result["creationTime"] = repr(objects[document["creationDate"].data]["NS.time"])
    result["nullKeys"] = sorted(k for k, v in document.items() if isinstance(v, plistlib.UID) and v.data == 0)
    properties = dictionary_items(objects, objects[document["properties"].data])
    if "numbered" in properties:
        numbered = objects[properties["numbered"].data]
        result["numbered"] = {
            "class": classname(objects, numbered),
            "keys": [objects[u.data] for u in numbered["NS.keys"]],
            "values": [objects[u.data] for u in numbered["NS.objects"]],
        }
    print(json.dumps(result))


if __name__ == "__main__":
    {"plant": plant, "check": check}[sys.argv[1]](sys.argv[2])
