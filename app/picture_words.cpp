#include "picture_words.h"

#include "image_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <chrono>
#include <cmath>

namespace {

// Draws nothing and takes no room; assistive technology sees a notification.
class Notification : public QWidget {
public:
    explicit Notification(QWidget* parent) : QWidget(parent)
    {
        setObjectName("Announcement");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A pixel in the window's corner, outside the image: it paints nothing
        // there, and an element of no size would not count as showing.
        setGeometry(0, 0, 1, 1);
    }

    // Orca speaks a notification as it appears (object:state-changed:showing),
    // not when its name changes, so it appears anew with each announcement.
    void Say(const QString& sentence)
    {
        hide();
        setAccessibleName(sentence);
        show();
    }
};

// The roles Qt cannot tell from the widgets' classes: the picture is an image,
// the notification element a notification. Neither class has a meta-object of
// its own, so the factory looks at the object, not at the class name.
QAccessibleInterface* AccessibleRole(const QString&, QObject* object)
{
    if (auto* picture = dynamic_cast<ImageControl*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto* notice = dynamic_cast<Notification*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

}  // namespace

PictureWords::PictureWords(QWidget* picture, QWidget* window, NarrationLoop& words, Clock clock)
    : QObject(window), Words(words), Picture(picture), NoticeElement(new Notification(window)),
      Now(std::move(clock))
{
    InstallRoles();
    NoticeElement->show();
    // For what the pacing holds back when no step comes to pass it on.
    HeldBack.setSingleShot(true);
    connect(&HeldBack, &QTimer::timeout, this, &PictureWords::Told);
}

void PictureWords::InstallRoles()
{
    static const bool installed = (QAccessible::installFactory(AccessibleRole), true);
    (void)installed;
}

PictureWords::Clock PictureWords::SteadyClock()
{
    return [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

void PictureWords::Told()
{
    const WordsNow now = Words.Tell(Now());
    if (now.Announcement)
        static_cast<Notification*>(NoticeElement)->Say(QString::fromStdString(*now.Announcement));
    if (now.Description)
        Picture->setAccessibleDescription(QString::fromStdString(*now.Description));
    // One timer for what waits, set again when something comes due sooner
    // than it would fire.
    if (const int wait = now.WaitMs ? static_cast<int>(std::ceil(*now.WaitMs)) : -1;
        wait >= 0 && (!HeldBack.isActive() || HeldBack.remainingTime() > wait))
        HeldBack.start(wait);
}
