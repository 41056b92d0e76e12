#pragma once

#include <QImage>
#include <QWidget>

// The window's image area. It keeps its own picture of the last frame and paints
// it unscaled from its top-left corner; it shows nothing until the first frame.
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

private:
    QImage OwnPicture;
};
