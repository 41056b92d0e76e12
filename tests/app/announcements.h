#pragma once

// What the window announces, as tests hear it: each appearance of its
// notification element, and whether an announcement is made of the
// narration's sentences.

#include <QEvent>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

// Whether `said` is made of the narration's sentences from `next` on, in their
// order, some perhaps left out (a newer state replaces what waited); moves
// `next` past the last one used.
inline bool MadeOfSentences(std::string said, const std::vector<std::string>& sentences, std::size_t& next)
{
    const auto trim = [&said] { said.erase(0, said.find_first_not_of(' ')); };
    trim();
    bool any = false;
    for (; next < sentences.size() && !said.empty(); ++next) {
        if (said.rfind(sentences[next], 0) == 0) {
            said.erase(0, sentences[next].size());
            trim();
            any = true;
        }
    }
    return any && said.empty();
}

// Each time the notification element appears: the clock and its name then.
class NoticeLog : public QObject {
public:
    NoticeLog(QWidget* notice, const double& clock) : Notice(notice), Clock(clock) { notice->installEventFilter(this); }

    std::vector<std::pair<double, std::string>> Said;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            Said.emplace_back(Clock, Notice->accessibleName().toStdString());
        return false;
    }

private:
    QWidget* Notice;
    const double& Clock;
};
