#pragma once

#include "narration_loop.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// The picture in words, for assistive technology. The runs' narration loop
// (narration_loop.h) says what to announce and when: its description of the
// field is the picture's accessible description, and each of its announcements
// appears in a notification element of the window, which screen readers speak
// when it appears. This only puts them there.
//
// Through Qt 6.4's AT-SPI bridge a new description reaches clients as
// object:property-change:accessible-description on the picture, which Orca
// speaks only for the object in focus. A notification's showing, as
// object:state-changed:showing, Orca speaks wherever it is, with its name.
class PictureWords : public QObject {
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<double()>;

    // The picture gets the role of an image and the description; the
    // notification element, which draws nothing, is made a child of `window`.
    // What `words` tells is passed on; it must outlive this.
    PictureWords(QWidget* picture, QWidget* window, NarrationLoop& words, Clock clock = SteadyClock());

    // Passes on what the loop lets through now, after steps were taken; what
    // it holds back is passed on when it is due, step or no step.
    void Told();

    // The element whose accessible name is the last announcement.
    QWidget* Notice() const { return NoticeElement; }

    static Clock SteadyClock();

    // Gives the picture and the notification element their roles. Qt keeps the
    // first accessible interface it makes for a widget (setting its name makes
    // one), so this comes before either exists; the constructor calls it too.
    static void InstallRoles();

private:
    NarrationLoop& Words;
    QWidget* Picture;
    QWidget* NoticeElement;
    Clock Now;
    QTimer HeldBack;
};
