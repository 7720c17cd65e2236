#include "store/KalventoOwner.h"

#include <QObject>

KalventoOwner::~KalventoOwner()
{
    if (m_pendingValuesChanged)
        cancelDispatch(m_pendingValuesChanged);
}

void KalventoOwner::scheduleValuesChanged()
{
    if (m_pendingValuesChanged)
        cancelDispatch(m_pendingValuesChanged);
    // The owner as context: a call still pending when it goes away is dropped.
    const QObject *context = dynamic_cast<const QObject *>(this);
    m_pendingValuesChanged = dispatchAfter(0, context, [this] {
        m_pendingValuesChanged = 0;
        valuesChanged();
    });
}
