/*
 * Parses the arguments before any Qt application object exists and decides whether the program
 * runs on or ends. HandleCommandLine registers its own options and the table of Qt's, parses a
 * copy of argv, and checks the pace and language values into a CommandLine. The first error found
 * is kept as text. With no error and no help or version request it returns with ExitStatus empty;
 * otherwise it prints and sets the status, which main returns at once.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The options QApplication takes out of the command line itself (Qt's
// QGuiApplication and QApplication documentation, the xcb platform's own), so
// that the parser, which runs before QApplication exists, accepts them.
struct QtOption { const char* name; bool takesValue; };
// takesValue must match how Qt reads the option. With true, "-style Fusion" consumes both words;
// with false, "Fusion" would be left as a positional argument and the program would end with
// status 2.
constexpr QtOption QtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true}, {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowicon", true}, {"icon", true}, {"qwindowtitle", true},
    {"title", true}, {"session", true}, {"reverse", false},
    {"testability", false}, {"qmljsdebugger", true},
    {"style", true}, {"stylesheet", true}, {"widgetcount", false},
    {"display", true}, {"name", true}, {"visual", true},
    {"nograb", false}, {"dograb", false},
};

// Accepted and left in the arguments, for QApplication to take out.
void AddQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& option : QtOptions) {
        QCommandLineOption qtOption(QString::fromLatin1(option.name));
        if (option.takesValue)
            qtOption.setValueName(QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
}

void Print(std::FILE* stream, const QString& text)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid throughout fputs.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The program's languages, as --language takes them: "cs, en, ..." and, for
// the usage, each with its own name.
QString LanguageTags()
{
    QStringList tags;
    for (const LanguageInfo& language : Languages)
        tags << QString::fromLatin1(language.Tag);
    return tags.join(QStringLiteral(", "));
}

QString LanguagesWithNames()
{
    QStringList named;
    // Tags are read as Latin-1 but own names as UTF-8, since they may hold letters outside ASCII.
    for (const LanguageInfo& language : Languages)
        named << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(language.Tag), QString::fromUtf8(language.OwnName));
    return named.join(QStringLiteral(", "));
}

} // namespace

CommandLine HandleCommandLine(int argc, char* argv[])
{
    // Static settings, so they can be made before an application object exists; the error and
    // version lines read them back.
    QCoreApplication::setApplicationName(QStringLiteral("fdtd_slab"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FDTD_SLAB_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows an electromagnetic pulse crossing a slab (1D FDTD).\n"
        "Qt's own options, such as -platform and -style, are accepted too."));
    // Qt's options are words after a single dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all lists Qt's options only once a
    // QGuiApplication exists, and none exists yet.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption pace(
        QStringLiteral("steps-per-second"),
        QStringLiteral("Steps a second while the picture changes (default %1); 0 runs as fast as the machine "
                       "allows. A still picture is always hurried through.")
            .arg(DesignStepsPerSecond),
        QStringLiteral("N"));
    parser.addOption(pace);
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("The window's language, one of %1; Czech, as designed, if not given. A region or an "
                       "encoding after the language (en-GB, de_DE.UTF-8) is left aside.")
            .arg(LanguagesWithNames()),
        QStringLiteral("LL"));
    parser.addOption(language);
    AddQtOptions(parser);

    // Built by hand because QCoreApplication::arguments() needs an instance. The first entry is
    // the program's name, which the parser skips.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // parse() only records what it finds, where process() would itself print and exit; errors,
    // help and version are therefore handled below.
    const bool parsed = parser.parse(arguments);
    QString error;
    CommandLine line;
    if (!parsed) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst());
    } else {
        if (parser.isSet(pace)) {
            const QString given = parser.value(pace);
            // The test is for a value being present, not for its being nonzero: 0 is a valid pace
            // and is stored. If the option is repeated, value() gives the last one.
            if (const std::optional<int> stepsPerSecond = ParseStepsPerSecond(given.toStdString()))
                line.StepsPerSecond = *stepsPerSecond;
            else
                error = QStringLiteral("--steps-per-second takes a whole number of steps a second from 1 up, or 0 for "
                                       "as fast as the machine allows, not '%1'").arg(given);
        }
        // Skipped after a bad pace, so that error is not overwritten and one message is printed.
        if (error.isEmpty() && parser.isSet(language)) {
            const QString given = parser.value(language);
            if (const std::optional<Language> chosen = ParseLanguage(given.toStdString()))
                line.Chosen = *chosen;
            else
                error = QStringLiteral("--language=%1: not one of %2").arg(given, LanguageTags());
        }
    }
    // Past this point each path sets ExitStatus, so main never makes its QApplication after the
    // QCoreApplication below.
    if (error.isEmpty() && !parser.isSet(help) && !parser.isSet(version))
        return line;

    // Only to name the program in the usage line; it connects to no display.
    QCoreApplication application(argc, argv);
    // Errors come before help: --help with an unknown option prints to stderr and ends with 2, not
    // 0.
    if (!error.isEmpty()) {
        Print(stderr, QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), error));
        Print(stderr, parser.helpText());
        line.ExitStatus = 2;
        return line;
    }
    // With both -h and -v given, help wins.
    if (parser.isSet(help))
        Print(stdout, parser.helpText());
    else
        Print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
    line.ExitStatus = 0;
    return line;
}
