#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QTransform>
#include <QWidget>
#include <array>

// The four-colour busy indicator: a disc of four half-disc layers (grey, orange, red, green)
// that fold over each other across the horizontal and vertical diameters in a cycle of 3.5 s.
// Stopping pauses the picture where it stands; starting again resumes from there.
//
// The frame timer runs only while the spinner is animating, actually visible and
// "prefs_DisableAnimation" is off, so a hidden spinner never wakes an idle window. With the
// default set the spinner shows its still grey disc while it runs.
class BrisvelBeachBallView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool animating READ isAnimating NOTIFY animatingChanged)
    Q_PROPERTY(bool hidesWhenStopped READ hidesWhenStopped WRITE setHidesWhenStopped)
public:
    static constexpr double kCycleDuration = 3.5;

    // Where one half-disc layer stands at a moment of the cycle. The transform maps the
    // layer's points (centred on the disc's centre, y up, radius 1) into the view's plane.
    struct LayerPose
    {
        QTransform transform;
        QColor color; // invalid: the layer draws nothing
        double zPosition = 0;
        bool frontFacing = true;
    };
    using Poses = std::array<LayerPose, 4>;

    explicit BrisvelBeachBallView(QWidget *parent = nullptr);
    ~BrisvelBeachBallView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides) { m_hidesWhenStopped = hides; }

    // Seconds into the cycle of the picture shown now (0 before the first start).
    double cycleTime() const;
    // The layers as they stand, in drawing order (back to front) of layers 1 to 4.
    Poses currentPoses() const;
    static Poses restPoses();
    static Poses posesAt(double cycleSeconds);
    // Indices 0..3 of the layers in the order they are drawn: lower zPosition first, and at
    // equal zPosition the lower layer number first.
    static std::array<int, 4> drawingOrder(const Poses &poses);

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

signals:
    void animatingChanged(bool animating);

protected:
    // Milliseconds of a monotonic clock; tests step it by hand.
    virtual qint64 mediaTime() const;

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void setAnimating(bool animating);
    void addAnimations();
    void pauseLayers();
    void resumeLayers();
    void updateFrameTimer();
    double phaseMs() const;

    bool m_animating = false;
    bool m_addedAnimations = false;
    bool m_hidesWhenStopped = false;
    bool m_hasCycle = false; // the cycle was attached once; before that the view is at rest
    bool m_running = false;  // the cycle's time advances (not paused)
    double m_offsetMs = 0;   // cycle time reached when paused, or at m_resumedAt
    qint64 m_resumedAt = 0;
    QElapsedTimer m_clock;
    QBasicTimer m_frameTimer;
};
