#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstddef>
#include <cstdint>

// The window's image area. It keeps its own picture of the last frame and paints
// it unscaled from its top-left corner; it shows nothing until the first frame.
//
// A run draws a frame at every step, far more often than a screen can show
// one. So the image takes the newest frame into its picture, comparing it with
// the picture to find what changed, only when it is about to show it, and
// repaints at the window's pace: after each
// repaint it asks its window for an update (QWindow::requestUpdate(): under
// Wayland when the compositor is ready for a new frame, under X11 and elsewhere
// after a 5 ms timer), and when the update comes, but not before most of a frame
// interval of the screen has passed, it repaints what changed since its last
// repaint; the frames copied in between are not shown. Every repaint leaves the
// whole picture on screen, an expose repaints from it at once, and ShowLastFrame
// puts the newest picture on screen without waiting.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* parent);

    // The newest whole frame, a plot bitmap whose rows lie pixelsPerRow pixels
    // apart, and its number: copied into the picture (created white on the
    // first copy) when the image next repaints, or at once when no repaint is
    // held back, and a repaint of what changed scheduled. The pixels must stay
    // until the next frame, and hold the newest frame until then.
    void NewFrame(const std::uint32_t* pixels, std::ptrdiff_t pixelsPerRow, unsigned long long version);

    // Repaints what is not yet shown at once, without waiting for the window's
    // update: the last frame of a run is on screen when the run ends.
    void ShowLastFrame();

    // Null until the first frame.
    const QImage& Picture() const { return OwnPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Sees the window's update that answers the one asked for after a repaint,
    // and the window's expose, show and resize.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Copies the newest frame into the picture, if it is not there yet, and
    // schedules a repaint of what changed.
    void TakeFrame();
    void AskWindowForUpdate();
    void UpdateCame();
    void RepaintDue();

    QImage OwnPicture;
    const std::uint32_t* Frame = nullptr;  // the newest frame's pixels
    std::ptrdiff_t FramePixelsPerRow = 0;
    unsigned long long Version = 0;
    bool FrameWaits = false;  // the newest frame is not yet in the picture

    QPointer<QWindow> WatchedWindow;
    bool UpdateAsked = false;  // asked for after a repaint and not yet come
    QTimer UpdateLate;         // repaints anyway when the update does not come in time
    bool ChangesWait = false;  // from a repaint until the next is due: changes gather in Unshown
    QRegion Unshown;           // changed since the last repaint
    QElapsedTimer SinceRepaint;
    QTimer RepaintHeld;        // holds a repaint whose update came early
};
