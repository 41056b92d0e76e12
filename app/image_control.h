#pragma once

#include <QImage>
#include <QPointer>
#include <QWindow>
#include <QWidget>

// The window's image area. It keeps its own picture of the last frame and paints
// it unscaled from its top-left corner; it shows nothing until the first frame.
//
// Under Wayland the compositor paces the window: a repaint asked for before the
// compositor has taken the previous one waits for it (for a free buffer), which
// would hold every step of a run to the compositor's rate. There the control
// repaints only once the compositor is ready for a new frame, and then shows the
// newest picture; frames copied in between are not shown. Elsewhere every copy
// is shown.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent);

    // Copies the plot bitmap into the picture (created white, at the control's
    // size, on the first copy) and schedules a repaint.
    void CopyFrom(const QImage& plotBitmap);

    // Null until the first frame.
    const QImage& Picture() const { return OwnPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Sees the window's update request that answers the one asked for after a repaint.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage OwnPicture;

    const bool PacedByCompositor;
    QPointer<QWindow> WatchedWindow;
    bool WaitingForCompositor = false;  // a repaint went out; the compositor has not asked for the next
    bool PictureNotShown = false;       // a copy came while waiting
};
