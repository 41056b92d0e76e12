// The window in each of the program's languages: its title, buttons, group
// boxes and the picture's name come from the catalogues, Czech's exactly as
// designed; the radio buttons' notation stays; the locale follows the
// language; each caption fits the box the design drew for the Czech one, in
// the designed font and the program's style; and the error message box speaks
// the language.
#include "form_testing.h"
#include "image_control.h"
#include "main_window.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>

#include <array>

Q_DECLARE_METATYPE(Language)

namespace {

// The window's controls that have a caption of the design's, and that caption,
// the catalogues' source.
struct DesignedText {
    const char* Control;  // its object name
    const char* Source;
};
const std::array<DesignedText, 7> DesignedTexts{{
    {"Form1", WindowTitle},
    {Image1Design.Name, Image1Design.Caption},
    {Button1Design.Name, Button1Design.Caption},
    {Button2Design.Name, Button2Design.Caption},
    {PermittivityGroup.Box.Name, PermittivityGroup.Box.Caption},
    {ConductivityGroup.Box.Name, ConductivityGroup.Box.Caption},
    {ThicknessGroup.Box.Name, ThicknessGroup.Box.Caption},
}};

// What the control shows of its caption: the window's title, the picture's
// accessible name, a button's text, a group box's title.
QString CaptionOf(TForm1& form, const char* control)
{
    QWidget* widget = form.objectName() == control ? &form : form.findChild<QWidget*>(control);
    if (!widget)
        return "(no control " + QString(control) + ")";
    if (widget == &form)
        return form.windowTitle();
    if (widget == form.Image1)
        return widget->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    return "(no caption on " + QString(control) + ")";
}

void AddLanguageRows()
{
    QTest::addColumn<Language>("language");
    for (const LanguageInfo& info : Languages)
        QTest::newRow(info.Tag) << info.Of;
}

// A caption's width in the window's font and what its box has for it, in
// pixels, as the program's style measures them.
struct Fit {
    int Needs, Has;
};

// A push button: the text within the button's width, less the frame and the
// margins the style puts around a label (asked of the style for no text, for
// the Windows style widens any button with text to 75 px).
Fit FitOf(QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize chrome = button.style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), &button);
    const int text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
    return {text, button.width() - chrome.width()};
}

// A group box: the title, as the style lays it out (its text and a space),
// within the box's width less the indent before it, on both sides.
Fit FitOf(QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return {label.width(), box.width() - 2 * label.left()};
}

}  // namespace

class WindowLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void czechAsDesigned_data();
    void czechAsDesigned();
    void textsInEachLanguage_data();
    void textsInEachLanguage();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void errorMessageInEachLanguage_data();
    void errorMessageInEachLanguage();
};

void WindowLanguagesTest::initTestCase()
{
    // The program's style (main.cpp), by whose margins the captions fit.
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QCOMPARE(QApplication::style()->name(), QString("windows"));
    // Nothing chose a language: the design's.
    QCOMPARE(CurrentLanguage(), Language::Cs);
}

void WindowLanguagesTest::cleanup()
{
    UseLanguage(Language::Cs);
}

void WindowLanguagesTest::czechAsDesigned_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::newRow("title") << "Form1" << "Vlna jdouci skrz desku - 1D FDTD";
    QTest::newRow("picture") << "Image1" << "Elektricke pole podel mrizky: prubeh pole, obrys desky a osa";
    QTest::newRow("Button1") << "Button1" << "Start";
    QTest::newRow("Button2") << "Button2" << "Konec";
    QTest::newRow("GroupBox1") << "GroupBox1" << "Epsilon er desky";
    QTest::newRow("GroupBox2") << "GroupBox2" << "Vodivost desky S/m";
    QTest::newRow("GroupBox3") << "GroupBox3" << "Sila desky mm";
}

// Czech, the default, letter for letter as designed, before and after another
// language was spoken.
void WindowLanguagesTest::czechAsDesigned()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    {
        TForm1 form(1, 0);
        QCOMPARE(CaptionOf(form, control.toLatin1().constData()), caption);
        QCOMPARE(form.locale().language(), QLocale::Czech);
    }
    UseLanguage(Language::En);
    UseLanguage(Language::Cs);
    TForm1 form(1, 0);
    QCOMPARE(CaptionOf(form, control.toLatin1().constData()), caption);
}

void WindowLanguagesTest::textsInEachLanguage_data()
{
    AddLanguageRows();
}

// Each designed text is the catalogue's for the language (its source where the
// catalogue has none yet); the radio buttons' captions are the choice tables'
// notation in every language; the window's locale and Qt's default are the
// language's.
void WindowLanguagesTest::textsInEachLanguage()
{
    QFETCH(Language, language);
    UseLanguage(language);
    TForm1 form(1, 0);
    for (const DesignedText& text : DesignedTexts)
        QCOMPARE(CaptionOf(form, text.Control), QString::fromUtf8(Tr(text.Source)));
    for (const ChoiceGroupDesign* group : {&PermittivityGroup, &ConductivityGroup, &ThicknessGroup}) {
        for (std::size_t row = 0; row < group->Radios.size(); ++row) {
            const auto* radio = form.findChild<QRadioButton*>(group->Radios[row].Name);
            QVERIFY(radio);
            QCOMPARE(radio->text(), QString::fromLatin1(group->RadioCaption(row)));
        }
    }
    const QLocale::Language expected = QLocale(QString::fromLatin1(InfoOf(language).Tag)).language();
    QVERIFY(expected != QLocale::C);
    QCOMPARE(form.locale().language(), expected);
    QCOMPARE(QLocale().language(), expected);
    QCOMPARE(form.Button1->locale().language(), expected);
}

void WindowLanguagesTest::captionsFitTheirBoxes_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("control");
    for (const LanguageInfo& info : Languages)
        for (const char* control : {Button1Design.Name, Button2Design.Name, PermittivityGroup.Box.Name,
                                    ConductivityGroup.Box.Name, ThicknessGroup.Box.Name})
            QTest::addRow("%s %s", info.Tag, control) << info.Of << QString(control);
}

// The boxes were drawn for the Czech captions; a translation has to fit them
// in the designed font (Liberation Sans 8 pt, TForm1), inside the style's
// frame and margins.
void WindowLanguagesTest::captionsFitTheirBoxes()
{
    QFETCH(Language, language);
    QFETCH(QString, control);
    UseLanguage(language);
    TForm1 form(1, 0);
    QCOMPARE(QFontInfo(form.font()).family(), QString("Liberation Sans"));
    QCOMPARE(form.font().pointSize(), 8);
    QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->font(), form.font());
    Fit fit{};
    if (auto* button = qobject_cast<QPushButton*>(widget))
        fit = FitOf(*button);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        fit = FitOf(*box);
    else
        QFAIL("neither a push button nor a group box");
    const QString caption = CaptionOf(form, control.toLatin1().constData());
    qInfo("%s %s \"%s\": %d px of %d", InfoOf(language).Tag, qPrintable(control), qPrintable(caption), fit.Needs,
          fit.Has);
    QVERIFY(fit.Has > 0);
    QVERIFY2(fit.Needs <= fit.Has, qPrintable(QString("\"%1\" needs %2 px, its box has %3: the translation is too long")
                                                  .arg(caption).arg(fit.Needs).arg(fit.Has)));
}

void WindowLanguagesTest::errorMessageInEachLanguage_data()
{
    AddLanguageRows();
}

// An error's message, whose source is English, is the catalogue's for the
// language; Czech and English show it as it is. The box is titled as the window.
void WindowLanguagesTest::errorMessageInEachLanguage()
{
    QFETCH(Language, language);
    UseLanguage(language);
    TForm1 form(400, 0);
    form.show();
    // A field beyond the plot's pixel range: the first step's frame raises.
    TForm1Testing::Simulation(form).EField[2000] = 1e15;
    // The box, as a user sees and closes it (ClickStart, with its title).
    QString message, title;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            title = box->windowTitle();
            box->accept();
        }
    });
    watcher.start(1);
    form.Button1->click();
    QCOMPARE(TForm1Testing::Runs(form).LastError(), std::string("Range check error"));
    QCOMPARE(message, QString::fromUtf8(Tr("Range check error")));
    if (language == Language::Cs || language == Language::En)
        QCOMPARE(message, QString("Range check error"));
    QCOMPARE(title, form.windowTitle());
}

QTEST_MAIN(WindowLanguagesTest)
#include "window_languages_test.moc"
