"""Writes an archive package whose database holds one of everything, in the keyed-archive form
written by another implementation. Usage: write_database.py <package folder>"""
import datetime
import os
import sys

from keyed_archive import Obj, archive

UTC = datetime.timezone.utc


def chain(name):
    return [name, "KalventoDatabaseObject", "NSObject"]


def main(package):
    os.makedirs(os.path.join(package, "Files", "DOC-1"), exist_ok=True)
    with open(os.path.join(package, "Files", "DOC-1", "Invoice"), "wb") as f:
        f.write(b"record")
    document = Obj(chain("KalventoDocument"), {
        "uniqueID": "DOC-1",
        "creationDate": datetime.datetime(2023, 5, 1, 8, 30, 0, tzinfo=UTC),
        "fileDate": datetime.datetime(2023, 4, 30, 12, 0, 0, 500000, tzinfo=UTC),
        "modificationDate": datetime.datetime(2023, 4, 29, tzinfo=UTC),
        "string": "0123456789abcdef0123456789abcdef",
        "path": "Files/DOC-1/Invoice",
        "iconPath": "Files/DOC-1/Invoice.png",
        "name": "Invoice",
        "title": "Rechnung März",
        "extension": "pdf",
        "fileKind": "PDF document",
        "fileType": "",
        "slipNumber": "RE-17",
        "contentString": "Summe 119,00 € — Grüße",
        "fileSize": 48213,
        "comment": "paid",
        "note": "",
        "dateAdded": datetime.datetime(2023, 5, 1, 8, 30, 1, tzinfo=UTC),
        "documentColorTag": 3,
        "isLocked": True,
        "tags": ["Steuer", "2023"],
        # no "fileID": an older archive
        "properties": {},
    })
    group = Obj(chain("KalventoGroup"), {
        "uniqueID": "GROUP-1",
        "creationDate": datetime.datetime(2023, 1, 2, tzinfo=UTC),
        "groupTitle": "Eingangsrechnungen",
        "groupDescription": "2023",
        "documents": [document],
        "groupColorTag": 7,
        "isLocked": False,
        "hasMonitoredFolder": True,
        "folderPath": "/home/erika/Scans",
        "properties": {"origin": "import"},
    })
    log = Obj(chain("KalventoLogObject"), {
        "uniqueID": "LOG-1",
        "creationDate": datetime.datetime(2023, 5, 1, 8, 30, 2, tzinfo=UTC),
        "logKind": 0,
        "objectUniqueID": "DOC-1",
        "logText": "added",
        "properties": {},
    })
    container = Obj(chain("KalventoContainer"), {
        "uniqueID": "CONTAINER-1",
        "creationDate": datetime.datetime(2023, 1, 1, tzinfo=UTC),
        "containerTitle": "Buchhaltung",
        "containerDescription": "Firma",
        "groups": [group],
        "logs": [log],
        "properties": {},
    })
    preferences = Obj(chain("KalventoPreferences"), {
        "uniqueID": "PREFS-1",
        "creationDate": datetime.datetime(2023, 1, 1, tzinfo=UTC),
        "isFirstStartEverDone": False,
        "isSetupDone": True,
        "isFirstSaveDone": True,
        "autoSaveBOOL": True,
        "autoLockDocuments": False,
        "autoVoucherNumbering": True,
        "voucherNumber": 18,
        "voucherPrefix": "RE-",
        "voucherSuffix": "",
        "readFinderTags": True,
        "writeFinderTags": False,
        "includeSummary": True,
        "includeComment": True,
        "includeTags": False,
        "groupIndex": 0,
        "documentIndex": 0,
        "sortOrder": 4,
        "sortKind": 1,
        "validationPosssible": True,
        "useOCR": False,
        "ocrPrioritiseAccuracy": True,
        # no "folderImportDateUsageKind"
        "ocrLanguageKind": 2,
        "properties": {},
    })
    company = archive({"container": container})
    root = {
        "db_version": 2.0,
        "db_kind": 0,
        "isInitialDataCreated": True,
        "isAlreadyOpen": False,
        "host": "",
        "companyData": company,
        "companyString": sys.argv[2] if len(sys.argv) > 2 else "",
        "preferences": preferences,
        "indexDictionary": {"documentsSelection": 0, "groupsSelection": 0},
    }
    with open(os.path.join(package, "Kalvento.kvtdb"), "wb") as f:
        f.write(archive(root))


if __name__ == "__main__":
    main(sys.argv[1])
