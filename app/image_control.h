#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

// The window's image area. It keeps its own picture of the last frame and paints
// it unscaled from its top-left corner; it shows nothing until the first frame.
// After each frame it repaints only the part of the picture that changed.
//
// Under Wayland the compositor paces the window: a repaint asked for before the
// compositor has taken the previous one waits for it (for a free buffer), which
// would hold every step of a run to the compositor's rate. There the control
// repaints once the compositor is ready for a new frame, or once it is late, and
// then shows the newest picture; frames copied in between are not shown.
// Elsewhere every copy is shown.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent);

    // Copies the plot bitmap into the picture (created white, at the control's
    // size, on the first copy) and schedules a repaint of what changed.
    void CopyFrom(const QImage& plotBitmap);

    // Repaints what is not yet shown at once, without waiting for the compositor:
    // the last frame of a run is on screen when the run ends.
    void ShowLastFrame();

    // Null until the first frame.
    const QImage& Picture() const { return OwnPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Sees the window's update request that answers the one asked for after a
    // repaint, and the window's expose, show and resize.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Copies the bitmap like CopyFrame and returns the part of the picture that changed.
    QRegion CopyChanges(const QImage& plotBitmap);
    void CompositorReady();

    QImage OwnPicture;
    // Per band of columns, the first and last row that changed during a copy.
    struct RowSpan { int First, Last; };
    std::vector<RowSpan> ChangedRows;

    const bool PacedByCompositor;
    QPointer<QWindow> WatchedWindow;
    bool WaitingForCompositor = false;  // a repaint went out; the compositor has not asked for the next
    QRegion Unshown;                    // changed while waiting
    QTimer CompositorLate;              // repaints anyway when the compositor does not ask in time
};
