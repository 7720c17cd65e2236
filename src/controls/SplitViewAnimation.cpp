/*
 * Moves a splitter pane to a new size by writing a full size list on every animation step, while a
 * local event loop holds the caller and keeps the interface running. The splitter can be deleted
 * inside that loop, so each step goes through a guarded pointer.
 */
#include "controls/SplitViewAnimation.h"

#include "controls/QXAnimationGroup.h"

#include <QEventLoop>
#include <QPointer>
#include <QSplitter>
#include <QVariantAnimation>
#include <cmath>

namespace SplitViewAnimation {

namespace {
constexpr int kDurationMs = 500;
} // namespace

void animateView(QSplitter *splitter, int index, double dimension)
{
    if (!splitter || index < 0 || index >= splitter->count())
        return;
    const QList<int> start = splitter->sizes();
    // The last pane trades space with the one before it; a lone pane gets -1, which means no
    // neighbour.
    const int neighbour = index + 1 < start.size() ? index + 1 : index - 1;
    const int from = start.at(index);
    const int to = qMax(0, int(std::lround(dimension)));

    QPointer<QSplitter> target(splitter);
    auto setPane = [target, start, index, neighbour](int size) {
        if (!target)
            return;
        QList<int> sizes = start;
        // Start sizes 200 and 300 with pane 0 at 250 leave 200 + 300 - 250 = 250; the neighbour
        // never goes below 0.
        if (neighbour >= 0)
            sizes[neighbour] = qMax(0, start.at(neighbour) + start.at(index) - size);
        sizes[index] = size;
        target->setSizes(sizes);
    };

    // Nothing to watch: the pane takes its size at once.
    if (QXAnimationGroup::animationDisabled() || !splitter->isVisible()) {
        setPane(to);
        return;
    }

    QVariantAnimation animation;
    animation.setDuration(kDurationMs);
    animation.setStartValue(from);
    animation.setEndValue(to);
    QObject::connect(&animation, &QVariantAnimation::valueChanged,
                     [setPane](const QVariant &value) { setPane(value.toInt()); });
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    // A split view that goes away ends the animation with it.
    QObject::connect(splitter, &QObject::destroyed, &loop, [&animation, &loop] {
        animation.stop();
        loop.quit();
    });
    animation.start();
    loop.exec();
    setPane(to);
}

} // namespace SplitViewAnimation
