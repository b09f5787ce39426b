#include "messageboxanswerer.h"
#include "programstart.h"

#include <QTest>

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using trimora::ProgramInfo;
using trimora::ProgramOptions;
using trimora::ProgramStart;

namespace {

const ProgramInfo program{"gra", "Gra w kółko i krzyżyk.", "9.99"};

// What is written on one of the C library's standard streams while it lives,
// down to the file descriptor, where the programs' own output goes.
class CapturedStream
{
public:
    explicit CapturedStream(std::FILE *stream) : stream_(stream), file_(std::tmpfile())
    {
        std::fflush(stream_);
        saved_ = dup(fileno(stream_));
        dup2(fileno(file_), fileno(stream_));
    }
    ~CapturedStream()
    {
        restore();
        std::fclose(file_);
    }
    CapturedStream(const CapturedStream &) = delete;
    CapturedStream &operator=(const CapturedStream &) = delete;

    // Ends the capture and gives what was written.
    QByteArray text()
    {
        restore();
        if (std::fseek(file_, 0, SEEK_SET) != 0)
            return {};
        QByteArray written;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            written.append(buffer, static_cast<qsizetype>(got));
        return written;
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stream_);
        dup2(saved_, fileno(stream_));
        close(saved_);
        saved_ = -1;
    }

    std::FILE *stream_;
    std::FILE *file_;
    int saved_ = -1;
};

// A command line as main() gets it, the program's name first.
struct CommandLine
{
    explicit CommandLine(const QStringList &arguments)
    {
        storage.emplace_back("gra");
        for (const QString &argument : arguments)
            storage.push_back(argument.toUtf8());
        for (QByteArray &argument : storage)
            pointers.push_back(argument.data());
        argc = static_cast<int>(pointers.size());
        pointers.push_back(nullptr);
    }

    std::vector<QByteArray> storage;
    std::vector<char *> pointers;
    int argc = 0;
};

} // namespace

// The slots that answer the command line run with no application at all; the
// last one makes the one application of the run.
class ProgramStartTest : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutQt_data();
    void answersWithoutQt();
    void playStartsTheApplicationAndRefuses();
};

void ProgramStartTest::answersWithoutQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("gra 9.99\n")
                             << QByteArray();
    QTest::newRow("refused") << QStringList{"--colour"} << ProgramOptions::badUsageStatus
                             << QByteArray()
                             << QByteArray("gra: unknown option '--colour'\n"
                                           "Try 'gra --help'.\n");
}

// The answer reaches the stream it belongs on, whole, before any QApplication.
void ProgramStartTest::answersWithoutQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    CommandLine line(arguments);
    CapturedStream capturedOut(stdout);
    CapturedStream capturedErr(stderr);
    const ProgramStart start(line.argc, line.pointers.data(), program, "org.example.Gra");
    const QByteArray writtenOut = capturedOut.text();
    const QByteArray writtenErr = capturedErr.text();
    QVERIFY(start.answered());
    QCOMPARE(start.exitStatus(), status);
    QCOMPARE(QCoreApplication::instance(), nullptr);
    QCOMPARE(writtenOut, out);
    QCOMPARE(writtenErr, err);
}

void ProgramStartTest::playStartsTheApplicationAndRefuses()
{
    CommandLine line({});
    ProgramStart start(line.argc, line.pointers.data(), program, "org.example.Gra");
    QVERIFY(!start.answered());
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::applicationName(), QString("gra"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString("9.99"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString("org.example.Gra"));

    // A window that cannot be made: one line on standard error, the same words
    // in a box titled with the program's name, and a failed exit.
    const QString error = QString::fromUtf8("nie można wczytać /pict/1.jpg.\nSkopiuj go tam.");
    MessageBoxAnswerer answerer;
    CapturedStream capturedErr(stderr);
    const int status = start.refuse(error);
    const QByteArray writtenErr = capturedErr.text();
    QCOMPARE(status, 1);
    QCOMPARE(writtenErr,
             QString::fromUtf8("gra: nie można wczytać /pict/1.jpg. Skopiuj go tam.\n").toUtf8());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, QString("gra"));
    QCOMPARE(answerer.seen()[0].text, error);
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
}

int main(int argc, char *argv[])
{
    // No QTEST_MAIN: the application is ProgramStart's to make.
    ProgramStartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "programstart_test.moc"
