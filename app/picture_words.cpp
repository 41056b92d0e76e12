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

PictureWords::PictureWords(QWidget* picture, QWidget* window, FieldNarration& narration, Clock clock)
    : QObject(window), Narration(narration), Picture(picture), NoticeElement(new Notification(window)),
      Now(std::move(clock))
{
    InstallRoles();
    NoticeElement->show();
    // For what the pacing holds back when no step comes to pass it on.
    HeldBack.setSingleShot(true);
    connect(&HeldBack, &QTimer::timeout, this, [this] { Told(false); });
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

// Keeps a timer for what the pacing holds back while nothing new is told.
void PictureWords::Told(bool runEnded)
{
    const double now = Now();
    if (std::vector<std::string> news = Narration.TakeAnnouncements(); !news.empty())
        Pacing.Offer(news, now);
    if (const std::optional<std::string> due = Pacing.Due(now))
        static_cast<Notification*>(NoticeElement)->Say(QString::fromStdString(*due));
    if (const std::optional<double> wait = Pacing.WaitMs(now); wait && !HeldBack.isActive())
        HeldBack.start(static_cast<int>(std::ceil(*wait)));
    // Asked only when there is something new, so that an unchanged description
    // does not use up its turn.
    if (Narration.Description() != Described && Pacing.DescriptionDue(now, runEnded)) {
        Described = Narration.Description();
        Picture->setAccessibleDescription(QString::fromStdString(Described));
    }
}
