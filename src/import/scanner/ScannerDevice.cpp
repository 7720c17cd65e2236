/*
 * Sorts devices and scan sources by key words in their lower-cased text, and builds the label
 * shown for a device.
 */
#include "import/scanner/ScannerDevice.h"

bool ScannerDevice::isScanner() const
{
    const QString kind = type.toLower();
    return !kind.contains(QLatin1String("camera")) && !kind.contains(QLatin1String("webcam")) &&
           !kind.contains(QLatin1String("frame grabber"));
}

QString ScannerDevice::displayName() const
{
    // A missing vendor or model leaves a space at one end, which trimmed() drops; with both
    // missing the name stands alone.
    const QString label = QStringList({vendor, model}).join(QLatin1Char(' ')).trimmed();
    return label.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(label, name);
}

bool ScanSettings::isFeeder() const
{
    const QString kind = source.toLower();
    return kind.contains(QLatin1String("feeder")) || kind.contains(QLatin1String("adf")) ||
           kind.contains(QLatin1String("duplex")) || kind.contains(QLatin1String("automatic"));
}
