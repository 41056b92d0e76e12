// Whole runs in the window, in each language whose transcript is in
// tests/words/transcripts/: at er = 4 and at er = 16 (0 S/m, 120 mm), each in a
// window of its own as from a fresh program, as fast as the machine allows.
// What the window announces is made of the transcript's sentences in their
// order (the pacing may join or pass over some), from the slab's to the end's,
// and the picture's description after the run is the transcript's last.
//
// The test's data tags are the transcripts' languages; tests/app runs each
// language as a test of its own (window_language_runs_tests wholeRuns:LL).
#include "announcements.h"
#include "click_start.h"
#include "image_control.h"
#include "main_window.h"
#include "words/narrated_run.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QtTest>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef TRANSCRIPTS_DIR
#error "TRANSCRIPTS_DIR: the folder of the transcripts"
#endif

Q_DECLARE_METATYPE(Language)

namespace {

// The runs a transcript tells, under their headings, as rows of the choice tables.
struct TranscriptRun {
    const char* Heading;
    int Permittivity;
};
constexpr TranscriptRun TranscriptRuns[] = {{"er = 4, 0 S/m, 120 mm", Er4}, {"er = 16, 0 S/m, 120 mm", Er16}};

std::string Read(const QString& path)
{
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A run of a transcript: its sentences, one a line after "# heading", and the
// picture's description at its end, the line "= description".
struct Told {
    std::vector<std::string> Sentences;
    std::string Description;
};

Told RunIn(const std::string& transcript, const char* heading)
{
    Told told;
    std::istringstream lines(transcript);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0)
            inside = line.substr(2) == heading;
        else if (inside && line.rfind("= ", 0) == 0)
            told.Description = line.substr(2);
        else if (inside)
            told.Sentences.push_back(line);
    }
    return told;
}

void Choose(TForm1& form, const ChoiceGroupDesign& group, int row)
{
    auto* radio = form.findChild<QRadioButton*>(group.Radios[static_cast<std::size_t>(row)].Name);
    QVERIFY(radio);
    radio->click();
    QVERIFY(radio->isChecked());
}

}  // namespace

class WindowLanguageRunsTest : public QObject {
    Q_OBJECT

private slots:
    void wholeRuns_data();
    void wholeRuns();
};

void WindowLanguageRunsTest::wholeRuns_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("transcript");
    const QDir folder(TRANSCRIPTS_DIR);
    const QStringList files = folder.entryList({"*.txt"}, QDir::Files, QDir::Name);
    QVERIFY(files.contains("cs.txt"));
    for (const QString& file : files) {
        const QString tag = QFileInfo(file).completeBaseName();
        const std::optional<Language> language = ParseLanguage(tag.toStdString());
        QVERIFY2(language && tag == InfoOf(*language).Tag, qPrintable("a transcript of no language: " + file));
        QTest::newRow(qPrintable(tag)) << *language << folder.filePath(file);
    }
}

void WindowLanguageRunsTest::wholeRuns()
{
    QFETCH(Language, language);
    QFETCH(QString, transcript);
    const std::string text = Read(transcript);
    QVERIFY2(!text.empty(), qPrintable(transcript));

    for (const TranscriptRun& run : TranscriptRuns) {
        const Told told = RunIn(text, run.Heading);
        QVERIFY2(told.Sentences.size() >= 2 && !told.Description.empty(), run.Heading);
        UseLanguage(language);
        TForm1 form(StepsPerRun, 0);
        form.show();
        Choose(form, PermittivityGroup, run.Permittivity);
        Choose(form, ConductivityGroup, Lossless);
        Choose(form, ThicknessGroup, Thickness120mm);
        auto* notice = form.findChild<QWidget*>("Announcement");
        QVERIFY(notice);
        const double noClock = 0;
        NoticeLog notices(notice, noClock);
        QCOMPARE(ClickStart(form), QString());
        // The end, which the pacing may hold back, comes without another step.
        const auto endTold = [&] {
            const std::string& end = told.Sentences.back();
            return !notices.Said.empty() && notices.Said.back().second.size() >= end.size() &&
                   notices.Said.back().second.compare(notices.Said.back().second.size() - end.size(), end.size(),
                                                      end) == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(endTold(), 30000);

        std::size_t next = 0;
        for (const auto& [at, said] : notices.Said)
            QVERIFY2(MadeOfSentences(said, told.Sentences, next),
                     qPrintable(QString("%1: \"%2\" is not made of the transcript's next sentences")
                                    .arg(run.Heading, QString::fromStdString(said))));
        QVERIFY2(notices.Said.front().second.rfind(told.Sentences.front(), 0) == 0, "the slab is not told first");
        QCOMPARE(form.Image1->accessibleDescription().toStdString(), told.Description);
        qInfo("%s, %s: %zu announcements of the transcript's %zu sentences", InfoOf(language).Tag, run.Heading,
              notices.Said.size(), told.Sentences.size());
    }
    UseLanguage(Language::Cs);
}

QTEST_MAIN(WindowLanguageRunsTest)
#include "window_language_runs_test.moc"
