#pragma once

#include "announcement_pacing.h"
#include "field_narration.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QWidget;

// The picture in words, for assistive technology. The runs' narration
// measures them; its description of the field is the picture's accessible
// description, and each of its announcements appears in a notification element
// of the window, which screen readers speak when it appears. The pacing decides
// when either is rewritten; this only passes on what it lets through.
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
    // What `narration` tells is passed on; it must outlive this.
    PictureWords(QWidget* picture, QWidget* window, FieldNarration& narration, Clock clock = SteadyClock());

    // Passes on what the narration told since the last call and what the
    // pacing lets through now; `runEnded` when a run has just ended, so that
    // the picture's description is brought up to date at once.
    void Told(bool runEnded);

    // The element whose accessible name is the last announcement.
    QWidget* Notice() const { return NoticeElement; }

    static Clock SteadyClock();

    // Gives the picture and the notification element their roles. Qt keeps the
    // first accessible interface it makes for a widget (setting its name makes
    // one), so this comes before either exists; the constructor calls it too.
    static void InstallRoles();

private:
    FieldNarration& Narration;
    AnnouncementPacing Pacing;
    QWidget* Picture;
    QWidget* NoticeElement;
    Clock Now;
    QTimer HeldBack;
    std::string Described;  // the picture's accessible description
};
