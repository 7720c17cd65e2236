/*
 * Draws a turning disc from four half-disc layers whose poses are computed from elapsed time. A
 * static table gives each layer's transform, turn, colour and depth for each quarter of the cycle;
 * painting turns the current time into poses, sorts them by depth and draws those facing the
 * viewer. The time is an offset plus the clock time since the last resume, so pausing just folds
 * the elapsed part into the offset. The frame timer requests repaints and does not advance the
 * cycle, and so every change to the animating state or visibility must be followed by a check of
 * that timer.
 */
#include "controls/BrisvelBeachBallView.h"

#include "controls/QXAnimationGroup.h"

#include <QMatrix4x4>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;
// About 30 repaints a second. The pose comes from the clock, so a late tick drops a frame without
// slowing the cycle.
constexpr int kFrameIntervalMs = 33;

const QColor kGrey(135, 135, 135);
const QColor kOrange(252, 185, 70);
const QColor kRed(251, 89, 91);
const QColor kGreen(29, 201, 78);

QMatrix4x4 rotation(double radians, float x, float y, float z)
{
    QMatrix4x4 m;
    // QMatrix4x4 takes degrees, while the table is written in radians.
    m.rotate(float(radians * 180.0 / kPi), x, y, z);
    return m;
}

QMatrix4x4 rz(double a)
{
    return rotation(a, 0, 0, 1);
}
QMatrix4x4 rx(double a)
{
    return rotation(a, 1, 0, 0);
}
QMatrix4x4 ry(double a)
{
    return rotation(a, 0, 1, 0);
}

// Mirrors the half disc onto the other half while its normal still faces the viewer. A half turn
// about x would cover the same half but show the back, which is not drawn.
QMatrix4x4 flipped()
{
    QMatrix4x4 m;
    m.scale(1, -1, 1);
    return m;
}

// The added rotation acts on the layer's points before `t` does.
QMatrix4x4 rotateX(const QMatrix4x4 &t, double a)
{
    return t * rx(a);
}
QMatrix4x4 rotateY(const QMatrix4x4 &t, double a)
{
    return t * ry(a);
}

// One quarter of a layer's cycle: the transform turns evenly from `from` by `turn` about the
// layer's own x axis (from ∘ Rx(turn · progress)).
struct Quarter
{
    QMatrix4x4 from;
    double turn = 0; // 0: the transform holds still through the quarter
    QColor color;
    double zPosition = 0;
};

using Cycle = std::array<Quarter, 4>;

const std::array<Cycle, 4> &cycles()
{
    // Layers work in pairs to look like one two-coloured flap. In the first quarter the grey layer
    // at index 1 narrows to the diameter and turns away at half time; the red layer at index 2
    // then grows out of that diameter into the opposite half. Meanwhile the red layer at index 3
    // is uncovered, so the disc goes from grey to red. Changing one entry means checking its
    // partner and the depths.
    static const std::array<Cycle, 4> all = [] {
        const QMatrix4x4 identity;
        const QMatrix4x4 s = flipped();
        const QMatrix4x4 a = rotateX(rz(kPi / 2), kPi);
        const QMatrix4x4 b = rotateY(rz(kPi / 2), kPi);
        const QMatrix4x4 e = rotateY(s, kPi);
        std::array<Cycle, 4> c;
        c[0] = {Quarter{rz(kPi), 0, kGrey, 0}, Quarter{rz(-kPi / 2), 0, kOrange, 0}, Quarter{identity, 0, kOrange, 0},
                Quarter{rz(kPi / 2), 0, kGrey, 0}};
        c[1] = {Quarter{identity, kPi, kGrey, 1000}, Quarter{a, -kPi, kOrange, 1000}, Quarter{s, -kPi, kOrange, 1000},
                Quarter{b, -kPi, kGrey, 0}};
        c[2] = {Quarter{ry(kPi), -kPi, kRed, 0}, Quarter{rz(-kPi / 2), kPi, kRed, 0}, Quarter{e, kPi, kGreen, 0},
                Quarter{rz(kPi / 2), kPi, kGreen, 1000}};
        c[3] = {Quarter{identity, 0, kRed, 0}, Quarter{rz(kPi / 2), 0, kRed, 0}, Quarter{s, 0, kGreen, 0},
                Quarter{rz(-kPi / 2), 0, kGreen, 0}};
        return c;
    }();
    return all;
}

// No perspective: the layer's plane is projected straight onto the view. The back face shows
// when the turned normal points away from the viewer.
BrisvelBeachBallView::LayerPose poseFor(const QMatrix4x4 &m, const QColor &color, double z)
{
    BrisvelBeachBallView::LayerPose pose;
    // QTransform multiplies row vectors and QMatrix4x4 column vectors, so the upper left 2 by 2
    // block is passed transposed.
    pose.transform = QTransform(m(0, 0), m(1, 0), m(0, 1), m(1, 1), 0, 0);
    pose.color = color;
    pose.zPosition = z;
    // This element is the cosine of the tilt. At 90 degrees it is zero apart from rounding, and
    // the small threshold counts that edge-on layer as hidden.
    pose.frontFacing = m(2, 2) > 1e-6;
    return pose;
}

// The upper half of the unit disc, y up.
QPainterPath halfDisc()
{
    QPainterPath path;
    path.moveTo(-1, 0);
    path.arcTo(QRectF(-1, -1, 2, 2), 180, 180); // drawn in y-down space, flipped when painted
    path.closeSubpath();
    return path;
}

} // namespace

BrisvelBeachBallView::BrisvelBeachBallView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Started here so that the clock has a valid reading before the first start of the animation.
    m_clock.start();
}

BrisvelBeachBallView::~BrisvelBeachBallView() = default;

QSize BrisvelBeachBallView::sizeHint() const
{
    return {32, 32};
}

qint64 BrisvelBeachBallView::mediaTime() const
{
    return m_clock.elapsed();
}

double BrisvelBeachBallView::phaseMs() const
{
    if (!m_hasCycle)
        return 0;
    // Paused at 1200 ms, resumed at clock time 5000 and read at 5300, this gives 1500 ms. The
    // value may exceed one cycle; cycleTime() wraps it.
    return m_running ? m_offsetMs + double(mediaTime() - m_resumedAt) : m_offsetMs;
}

double BrisvelBeachBallView::cycleTime() const
{
    return std::fmod(phaseMs() / 1000.0, kCycleDuration);
}

void BrisvelBeachBallView::setAnimating(bool animating)
{
    m_animating = animating;
    emit animatingChanged(animating);
}

void BrisvelBeachBallView::startAnimating()
{
    if (m_animating)
        return;
    // Read before the signal goes out, because a connected slot that hides the view clears this
    // flag.
    const bool added = m_addedAnimations;
    setAnimating(true);
    // Sets the clock running, which addAnimations() does not do. Without a fresh cycle the time
    // continues from the paused offset.
    resumeLayers();
    if (!added)
        addAnimations();
    updateFrameTimer();
    update();
}

void BrisvelBeachBallView::stopAnimating()
{
    if (!m_animating)
        return;
    setAnimating(false);
    // Hiding goes through setVisible(), which drops the added flag, so the next start begins a new
    // cycle instead of resuming.
    if (m_hidesWhenStopped)
        setHidden(true);
    pauseLayers();
    updateFrameTimer();
    update();
}

void BrisvelBeachBallView::addAnimations()
{
    // A fresh cycle begins at its start.
    m_hasCycle = true;
    m_offsetMs = 0;
    m_resumedAt = mediaTime();
    m_addedAnimations = true;
}

void BrisvelBeachBallView::pauseLayers()
{
    // Must come before the running flag is cleared, since phaseMs() would otherwise leave out the
    // time since the last resume.
    m_offsetMs = phaseMs();
    m_running = false;
}

void BrisvelBeachBallView::resumeLayers()
{
    // Resetting the resume time while running would lose the time already elapsed.
    if (m_running)
        return;
    m_resumedAt = mediaTime();
    m_running = true;
}

void BrisvelBeachBallView::setVisible(bool visible)
{
    // The view's own hidden state does not change here, so the cycle is left as it is.
    if (visible == !isHidden()) {
        QWidget::setVisible(visible);
        return;
    }
    QWidget::setVisible(visible);
    if (!visible) {
        m_addedAnimations = false;
    } else if (m_animating) {
        // Shown while running: start afresh (observers see "animating" become set again).
        m_animating = false;
        // With both flags cleared, startAnimating() neither returns early nor resumes the old
        // cycle.
        m_addedAnimations = false;
        startAnimating();
    }
    updateFrameTimer();
}

void BrisvelBeachBallView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The view can appear or vanish with its parent without a call to its own setVisible(), so the
    // events check the timer as well.
    updateFrameTimer();
}

void BrisvelBeachBallView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateFrameTimer();
}

void BrisvelBeachBallView::updateFrameTimer()
{
    const bool wanted = m_animating && isVisible() && !QXAnimationGroup::animationDisabled();
    // Starting an active timer again would restart its interval, so repeated calls leave it alone.
    if (wanted && !m_frameTimer.isActive())
        m_frameTimer.start(kFrameIntervalMs, Qt::PreciseTimer, this);
    else if (!wanted && m_frameTimer.isActive())
        m_frameTimer.stop();
}

void BrisvelBeachBallView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_frameTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The default may have been switched on while turning.
    updateFrameTimer();
    // Repaints even if the timer has just stopped, so that the still disc replaces the last
    // turning frame.
    update();
}

BrisvelBeachBallView::Poses BrisvelBeachBallView::restPoses()
{
    Poses poses;
    // The plain and the mirrored grey half make up the full disc; the other two layers have an
    // invalid colour and are skipped when painting.
    poses[0] = poseFor(QMatrix4x4(), kGrey, 0);
    poses[1] = poseFor(flipped(), kGrey, 0);
    poses[2] = poseFor(QMatrix4x4(), QColor(), 0);
    poses[3] = poseFor(QMatrix4x4(), QColor(), 0);
    return poses;
}

BrisvelBeachBallView::Poses BrisvelBeachBallView::posesAt(double cycleSeconds)
{
    double t = std::fmod(cycleSeconds, kCycleDuration) / kCycleDuration;
    if (t < 0)
        t += 1;
    // At 1.3125 s, t is 0.375, which gives quarter 1 and progress 0.5. The cap matters when a tiny
    // negative time plus 1 rounds to exactly 1 and would index a fifth quarter.
    const int quarter = std::min(3, int(t * 4));
    const double progress = t * 4 - quarter;
    Poses poses;
    for (int i = 0; i < 4; ++i) {
        const Quarter &q = cycles()[i][quarter];
        poses[i] = poseFor(q.turn == 0 ? q.from : rotateX(q.from, q.turn * progress), q.color, q.zPosition);
    }
    return poses;
}

BrisvelBeachBallView::Poses BrisvelBeachBallView::currentPoses() const
{
    if (!m_hasCycle || QXAnimationGroup::animationDisabled())
        return restPoses();
    return posesAt(cycleTime());
}

std::array<int, 4> BrisvelBeachBallView::drawingOrder(const Poses &poses)
{
    std::array<int, 4> order;
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable, as most depths are equal: 0, 1000, 0, 0 gives the order 0, 2, 3, 1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return poses[a].zPosition < poses[b].zPosition; });
    return order;
}

void BrisvelBeachBallView::paintEvent(QPaintEvent *)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Disc centre and radius; the layers' own space has y up.
    const double radius = side / 2.0;
    const QTransform toView = QTransform::fromTranslate(width() / 2.0, height() / 2.0).scale(radius, -radius);
    static const QPainterPath shape = [] {
        QPainterPath path = halfDisc();
        return QTransform::fromScale(1, -1).map(path);
    }();
    const Poses poses = currentPoses();
    for (int i : drawingOrder(poses)) {
        const LayerPose &pose = poses[i];
        if (!pose.color.isValid() || !pose.frontFacing)
            continue;
        // In a QTransform product the left factor acts first, so the layer is posed in unit space
        // and then scaled and moved into the view.
        painter.setTransform(pose.transform * toView);
        painter.setBrush(pose.color);
        painter.drawPath(shape);
    }
}
