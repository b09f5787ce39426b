/*
 * Checks which data and module folders the lookup picks for a program started from different
 * places: the installed pair when its folder is the installed one, its own folder otherwise. Setup
 * makes one temporary tree and the installed places inside it, and the rows then share both
 * without changing them. Each row names a program folder relative to that tree.
 */
#include "dataplaces.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using trimora::full::DataPlaces;
using trimora::full::dataPlaces;
using trimora::full::InstalledPlaces;

class DataPlacesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void places_data();
    void places();

private:
    QTemporaryDir root_;
    InstalledPlaces installed_;
};

void DataPlacesTest::initTestCase()
{
    QVERIFY(root_.isValid());
    QDir root(root_.path());
    // The row for a folder that is not there relies on "gone" staying out of this list.
    for (const char *folder : {"games", "games2", "games/sub", "share", "lib", "copy"})
        QVERIFY(root.mkpath(QString::fromUtf8(folder)));
#ifndef Q_OS_WIN
    QVERIFY(QFile::link(root.filePath("games"), root.filePath("link")));
#endif
    installed_ = {root.filePath("games"), root.filePath("share"), root.filePath("lib")};
}

void DataPlacesTest::places_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("fixed");     // a build that fixed its installed folders
    QTest::addColumn<bool>("installed"); // the installed folders expected, not the program's

    QTest::newRow("the installed program") << "games" << true << true;
    QTest::newRow("with a separator at its end") << "games/" << true << true;
#ifndef Q_OS_WIN
    // On Windows QFile::link makes a shortcut file, which is no folder.
    QTest::newRow("reached through a link") << "link" << true << true;
#endif
    QTest::newRow("reached through ..") << "lib/../games" << true << true;
    QTest::newRow("a copied folder") << "copy" << true << false;
    QTest::newRow("a folder inside the installed one") << "games/sub" << true << false;
    QTest::newRow("a name that starts alike") << "games2" << true << false;
    QTest::newRow("a build that fixed no folders") << "games" << false << false;
    QTest::newRow("a folder that is not there") << "gone" << true << false;
}

void DataPlacesTest::places()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, fixed);
    QFETCH(bool, installed);

    // Plain joining keeps a row's trailing separator or .. as it stands. Where the installed
    // folders do not apply, this same string must come back for both results.
    const QString folder = root_.path() + QLatin1Char('/') + programFolder;
    // Empty places stand for a build that fixed none, so even "games" must then give the program's
    // own folder.
    const DataPlaces got = dataPlaces(folder, fixed ? installed_ : InstalledPlaces{});
    const QString data = installed ? installed_.dataFolder : folder;
    const QString module = installed ? installed_.moduleFolder : folder;
    QCOMPARE(got.dataFolder, data);
    QCOMPARE(got.moduleFolder, module);
}

QTEST_MAIN(DataPlacesTest)
#include "dataplaces_test.moc"
