#pragma once

#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QStringList>

// One device that SANE reports, local or on the network.
struct ScannerDevice
{
    QString name; // SANE's device name, e.g. "test:0" or "escl:https://..."
    QString vendor;
    QString model;
    QString type; // "flatbed scanner", "still camera", ...

    // Cameras and frame grabbers are image devices too, but they do not scan paper.
    bool isScanner() const;
    QString displayName() const;
    bool operator==(const ScannerDevice &other) const { return name == other.name; }
};
Q_DECLARE_METATYPE(ScannerDevice)

// What a scanner offers for the scan controls.
struct ScannerCapabilities
{
    QStringList sources;
    QString defaultSource;
    QStringList modes;
    QString defaultMode;
    QList<int> resolutions; // dpi
    int defaultResolution = 0;
    QSizeF scanArea; // millimetres; empty when the device does not say
};
Q_DECLARE_METATYPE(ScannerCapabilities)

// How to scan.
struct ScanSettings
{
    QString source;
    QString mode;
    int resolution = 0;
    QSizeF pageSize; // millimetres from the top left corner; empty: the whole area
    // Further device options by SANE name, set as text before the scan.
    QList<QPair<QString, QString>> deviceOptions;

    // A document feeder delivers every page it holds; a flatbed one.
    bool isFeeder() const;
};
