#pragma once

#include "announcement_pacing.h"
#include "field_narration.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QWidget;

// The picture in words, for assistive technology. The field's narration
// measures the runs; its description of the field is the picture's accessible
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
    PictureWords(QWidget* picture, QWidget* window, Clock clock = SteadyClock());

    void RunStarted(const SimulationState& state);
    void StepTaken(const SimulationState& state);
    void RunEnded(const SimulationState& state);

    // The element whose accessible name is the last announcement.
    QWidget* Notice() const { return NoticeElement; }

    static Clock SteadyClock();

    // Gives the picture and the notification element their roles. Qt keeps the
    // first accessible interface it makes for a widget (setting its name makes
    // one), so this comes before either exists; the constructor calls it too.
    static void InstallRoles();

private:
    // Passes on what the pacing lets through now, and keeps a timer for what
    // it holds back while no step comes.
    void PassOn(bool runEnded);

    FieldNarration Narration;
    AnnouncementPacing Pacing;
    QWidget* Picture;
    QWidget* NoticeElement;
    Clock Now;
    QTimer HeldBack;
    std::string Described;  // the picture's accessible description
};
