/*
 * Feeds made-up command lines to ProgramOptions and checks the request it settles on, the wording
 * of a refusal, and the text, stream and exit status of its answer. The cases sit in tables: Qt
 * Test runs a slot once for each row that the slot of the same name ending in _data adds. A row
 * holds only the user's arguments, and CommandLine puts a program name in front and turns them
 * into C strings for the parser. The checks on answers also pass in a ProgramInfo, whose name,
 * summary and version must turn up in the output.
 */
#include "programoptions.h"

#include <QTest>

#include <vector>

using trimora::ProgramInfo;
using trimora::ProgramOptions;
using Request = ProgramOptions::Request;

// Lets a Request be a table column: addColumn<Request>() and QFETCH pass it through Qt's meta-type
// system.
Q_DECLARE_METATYPE(Request)

namespace {

// A command line as main() gets it, the program's name first.
class CommandLine
{
public:
    // An empty argument still becomes a pointer to an empty terminated string, so the parser sees
    // it as an argument of its own.
    explicit CommandLine(const QStringList &arguments)
    {
        storage_.emplace_back("trimora");
        for (const QString &argument : arguments)
            storage_.push_back(argument.toUtf8());
        // The pointers refer to the bytes held in storage_, so they are taken once it is filled,
        // and it must not change afterwards.
        for (const QByteArray &argument : storage_)
            pointers_.push_back(argument.constData());
    }

    // Callers use this on a temporary, which dies at the end of the statement. What they read from
    // the result later, such as refusal(), must therefore not point back into storage_.
    ProgramOptions parse() const { return ProgramOptions(pointers_); }

private:
    std::vector<QByteArray> storage_;
    // Owns nothing. The program's name is entry 0, and unlike argv the list has no null pointer at
    // its end.
    std::vector<const char *> pointers_;
};

// The name differs on purpose from the "trimora" that CommandLine puts first: an answer that took
// its name from the command line would fail.
const ProgramInfo program{"gra", "Gra w kółko i krzyżyk.", "9.99"};

} // namespace

class ProgramOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
    void qtOptionsPassThrough_data();
    void qtOptionsPassThrough();
    void answer_data();
    void answer();
    void helpNamesOnlyThisPlatformsOptions();
};

void ProgramOptionsTest::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("expected");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("nothing") << QStringList{} << Request::Play << QString();
    QTest::newRow("help") << QStringList{"--help"} << Request::Help << QString();
    QTest::newRow("version") << QStringList{"--version"} << Request::Version << QString();
    // "offscreen" is used up as the value of -platform; taken by itself it would be refused as an
    // unexpected argument.
    QTest::newRow("help after Qt options")
        << QStringList{"-platform", "offscreen", "-reverse", "--help"} << Request::Help
        << QString();
    QTest::newRow("version after a joined style")
        << QStringList{"-style=fusion", "--version"} << Request::Version << QString();
    // The first argument that decides the outcome wins. The next two rows show the same: --help
    // hides a bad option after it, but not one before it.
    QTest::newRow("version before help")
        << QStringList{"--version", "--help"} << Request::Version << QString();
    QTest::newRow("help before an unknown option")
        << QStringList{"--help", "--colour"} << Request::Help << QString();
    QTest::newRow("unknown option before help")
        << QStringList{"--colour", "--help"} << Request::Refused
        << QString("unknown option '--colour'");
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << Request::Refused << QString("unknown option '-x'");
    // Qt's options pass with one dash or two, --help with two only.
    QTest::newRow("help with one dash")
        << QStringList{"-help"} << Request::Refused << QString("unknown option '-help'");
    QTest::newRow("help cut short")
        << QStringList{"--hel"} << Request::Refused << QString("unknown option '--hel'");
    // The refusal quotes the argument whole, with its "=all".
    QTest::newRow("help given a value")
        << QStringList{"--help=all"} << Request::Refused << QString("unknown option '--help=all'");
    QTest::newRow("unknown option after a Qt option's value")
        << QStringList{"-platform", "xcb", "--colour"} << Request::Refused
        << QString("unknown option '--colour'");
    QTest::newRow("Qt flag given a value") << QStringList{"-reverse=yes"} << Request::Refused
                                           << QString("unknown option '-reverse=yes'");
    QTest::newRow("joined style without a value")
        << QStringList{"-style="} << Request::Refused << QString("unknown option '-style='");
    QTest::newRow("a file name") << QStringList{"plansza.txt"} << Request::Refused
                                 << QString("unexpected argument 'plansza.txt'");
    // A dash with nothing after it counts as a plain argument, not as an option.
    QTest::newRow("lone dash") << QStringList{"-"} << Request::Refused
                               << QString("unexpected argument '-'");
    QTest::newRow("empty argument")
        << QStringList{""} << Request::Refused << QString("unexpected argument ''");
    QTest::newRow("end of options alone") << QStringList{"--"} << Request::Play << QString();
    QTest::newRow("help after the end of options")
        << QStringList{"--", "--help"} << Request::Refused
        << QString("unexpected argument '--help'");
    QTest::newRow("platform without its value") << QStringList{"-platform"} << Request::Refused
                                                << QString("missing value for option '-platform'");
    // The option is quoted with the dashes the user typed.
    QTest::newRow("display without its value, two dashes")
        << QStringList{"-reverse", "--display"} << Request::Refused
        << QString("missing value for option '--display'");
}

void ProgramOptionsTest::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(Request, expected);
    QFETCH(QString, refusal);

    const ProgramOptions options = CommandLine(arguments).parse();
    QCOMPARE(options.request(), expected);
    QCOMPARE(QString::fromStdString(options.refusal()), refusal);
}

// Each option that QApplication or its platform plugins take, as a user may
// write it; a value that looks like an option is still the option's value.
void ProgramOptionsTest::qtOptionsPassThrough_data()
{
    QTest::addColumn<QStringList>("arguments");

    const QStringList withValue{"platform",
                                "platformpluginpath",
                                "platformtheme",
                                "plugin",
                                "qwindowgeometry",
                                "geometry",
                                "qwindowtitle",
                                "title",
                                "qwindowicon",
                                "icon",
                                "session",
                                "display",
                                "name",
                                "visual",
                                "style",
                                "stylesheet"};
    // The names in the list carry no dashes, as each is tried with both spellings.
    for (const QString &name : withValue) {
        QTest::newRow(qPrintable("-" + name)) << QStringList{"-" + name, "wartość"};
        QTest::newRow(qPrintable("--" + name)) << QStringList{"--" + name, "wartość"};
        // Here --help is only a value, so the request must stay Play, not turn into Help.
        QTest::newRow(qPrintable("-" + name + " taking --help as its value"))
            << QStringList{"-" + name, "--help"};
    }
    const QStringList flags{"reverse", "widgetcount", "testability", "nograb", "dograb"};
    for (const QString &name : flags) {
        QTest::newRow(qPrintable("-" + name)) << QStringList{"-" + name};
        QTest::newRow(qPrintable("--" + name)) << QStringList{"--" + name};
    }
    QTest::newRow("-style=") << QStringList{"-style=fusion"};
    QTest::newRow("--style=") << QStringList{"--style=fusion"};
    QTest::newRow("-stylesheet=") << QStringList{"-stylesheet=gra.qss"};
    QTest::newRow("-qmljsdebugger=") << QStringList{"-qmljsdebugger=port:3768"};
    // Values and flags are mixed, so a value skipped wrongly would shift all that follows. The
    // closing "--" with nothing behind it is accepted.
    QTest::newRow("several") << QStringList{
        "-platform",        "xcb",           "-display", ":1",  "-reverse", "-style", "fusion",
        "-qwindowgeometry", "666x496+10+10", "--name",   "gra", "--"};
}

void ProgramOptionsTest::qtOptionsPassThrough()
{
    QFETCH(QStringList, arguments);

    const ProgramOptions options = CommandLine(arguments).parse();
    QCOMPARE(options.request(), Request::Play);
    QCOMPARE(QString::fromStdString(options.refusal()), QString());
}

// A row with outMentions is checked loosely, line by line; with that column empty, standard output
// must equal outLines exactly.
void ProgramOptionsTest::answer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // What the help must say, in this order, each within a line of its own.
    QTest::addColumn<QStringList>("outMentions");
    // The whole of a short answer, line by line.
    QTest::addColumn<QStringList>("outLines");
    QTest::addColumn<QStringList>("errLines");

    const QString name = QString::fromUtf8(program.name.data(), qsizetype(program.name.size()));
    const QString summary =
        QString::fromUtf8(program.summary.data(), qsizetype(program.summary.size()));
    const QString version =
        QString::fromUtf8(program.version.data(), qsizetype(program.version.size()));
    // Becomes "Try 'gra --help'.", the second line of each refusal.
    const QString hint = QString("Try '%1 --help'.").arg(name);

    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QStringList{"Usage: " + name, summary, "--help", "--version",
                                         "-platform"}
                          << QStringList{} << QStringList{};
    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringList{}
                             << QStringList{name + " " + version} << QStringList{};
    QTest::newRow("unknown option")
        << QStringList{"--colour"} << ProgramOptions::badUsageStatus << QStringList{}
        << QStringList{} << QStringList{name + ": unknown option '--colour'", hint};
    QTest::newRow("missing value")
        << QStringList{"-display"} << ProgramOptions::badUsageStatus << QStringList{}
        << QStringList{} << QStringList{name + ": missing value for option '-display'", hint};
    QTest::newRow("unexpected argument")
        << QStringList{"--", "plansza.txt"} << ProgramOptions::badUsageStatus << QStringList{}
        << QStringList{} << QStringList{name + ": unexpected argument 'plansza.txt'", hint};
}

// Ends every line with a newline, so {"gra 9.99"} gives "gra 9.99\n". No lines give an empty
// string, not a lone newline, which is what a silent stream must match.
static QString joinedLines(const QStringList &lines)
{
    return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

void ProgramOptionsTest::answer()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, outMentions);
    QFETCH(QStringList, outLines);
    QFETCH(QStringList, errLines);

    const ProgramOptions::Answer answer = CommandLine(arguments).parse().answer(program);
    QCOMPARE(answer.status, status);
    const bool toErr = answer.stream == ProgramOptions::Answer::Stream::Err;
    const QString text = QString::fromStdString(answer.text);
    // An answer goes to one stream, so the other counts as empty. Text sent to the wrong one then
    // fails on either comparison.
    const QString written = toErr ? QString() : text;
    QCOMPARE(toErr ? text : QString(), joinedLines(errLines));
    if (outMentions.isEmpty()) {
        QCOMPARE(written, joinedLines(outLines));
        return;
    }
    QVERIFY2(written.endsWith('\n'), qPrintable(written));
    const QStringList lines = written.split('\n');
    // Moves only forward, which is what enforces the order of the mentions.
    qsizetype at = 0;
    for (const QString &wanted : outMentions) {
        while (at < lines.size() && !lines[at].contains(wanted))
            ++at;
        QVERIFY2(at < lines.size(), qPrintable("no line with '" + wanted + "' in:\n" + written));
        ++at;
    }
}

// The option is looked for along with the placeholder for its value, as the help prints it.
void ProgramOptionsTest::helpNamesOnlyThisPlatformsOptions()
{
    const ProgramOptions::Answer answer =
        CommandLine(QStringList{"--help"}).parse().answer(program);
    QCOMPARE(answer.status, 0);
    const QString help = QString::fromStdString(answer.text);
    QVERIFY2(help.contains("-platform NAME"), qPrintable(help));
#ifdef Q_OS_WIN
    // An X11 option means nothing to Windows.
    QVERIFY2(!help.contains("-display"), qPrintable(help));
#else
    QVERIFY2(help.contains("-display DISPLAY"), qPrintable(help));
#endif
}

// Runs the slots without creating an application object, so the parser has to work before a
// QApplication exists.
QTEST_APPLESS_MAIN(ProgramOptionsTest)
#include "programoptions_test.moc"
