#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The window's image area. It keeps its own picture of the last frame and paints
// it unscaled from its top-left corner; it shows nothing until the first frame.
//
// A run copies a frame into the picture at every step, far more often than a
// screen can show one. So the image repaints at the window's pace: after each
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

    // Copies the plot bitmap into the picture (created white on the first copy)
    // and schedules a repaint of what changed.
    void CopyFrom(const QImage& plotBitmap);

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
    // Copies the bitmap like CopyFrame and returns the part of the picture that changed.
    QRegion CopyChanges(const QImage& plotBitmap);
    void AskWindowForUpdate();
    void UpdateCame();
    void RepaintDue();

    QImage OwnPicture;

    QPointer<QWindow> WatchedWindow;
    bool UpdateAsked = false;  // asked for after a repaint and not yet come
    QTimer UpdateLate;         // repaints anyway when the update does not come in time
    bool ChangesWait = false;  // from a repaint until the next is due: changes gather in Unshown
    QRegion Unshown;           // changed since the last repaint
    QElapsedTimer SinceRepaint;
    QTimer RepaintHeld;        // holds a repaint whose update came early
};
