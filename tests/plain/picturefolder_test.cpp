/*
 * Copies the sample pictures into temporary folders, gives a PictureFolder a list of candidate
 * folders, and checks which one its advice names. The expected text is built by
 * PlainForm::pictureAdvice itself, so the tests pin the choice of folder rather than the wording.
 * One test goes through lists of candidates, one changes the disk between two calls on the same
 * object, and one follows the advice into the error that PlainWindow::formLoad gives back.
 */
#include "plainform.h"
#include "plainwindow.h"
#include "randomgenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using trimora::PlainForm;
using trimora::plain::PictureFolder;
using trimora::plain::PlainWindow;

namespace {

const QString kSamples = QStringLiteral(TRIMORA_SAMPLE_PICT_DIR);
// The first name has to stay the start-up picture, since "partial" is filled with first() alone.
const QStringList kSampleNames{QStringLiteral("1.jpg"), QStringLiteral("bmw.bmp"),
                               QStringLiteral("bmw2.bmp")};

// The advice is compared as whole text, so the expected path needs the platform's own separators.
std::string native(const QString &folder)
{
    return QDir::toNativeSeparators(folder).toStdString();
}

// Folders of the test's own: "full-a" and "full-b" hold the three samples,
// "partial" only the start-up picture, "absent" is not there, and "pict",
// the picture folder, is empty.
class Folders
{
public:
    Folders()
    {
        fill(QStringLiteral("full-a"), kSampleNames);
        fill(QStringLiteral("full-b"), kSampleNames);
        fill(QStringLiteral("partial"), {kSampleNames.first()});
        QDir(dir_.path()).mkdir(QStringLiteral("pict"));
    }

    // Only joins the name to the temporary folder and does not look at the disk, so "absent" and
    // "later" give usable paths to folders that are not there.
    QString path(const QString &name) const { return dir_.filePath(name); }
    QStringList paths(const QStringList &names) const
    {
        QStringList result;
        for (const QString &name : names)
            result.append(path(name));
        return result;
    }

    // Can be called after construction too, which is how a folder appears halfway through a test.
    // mkpath also succeeds when the folder exists already.
    void fill(const QString &name, const QStringList &pictures) const
    {
        QDir(dir_.path()).mkpath(name);
        for (const QString &picture : pictures)
            QFile::copy(kSamples + '/' + picture, path(name) + '/' + picture);
    }

private:
    // Removes the whole tree when destroyed, so a Folders object has to outlive every question put
    // to a PictureFolder built on its paths.
    QTemporaryDir dir_;
};

// The advice as the forms word it, naming `samples`, or no sample folder
// when it is empty.
std::string adviceNaming(const QString &folder, const QString &samples)
{
    if (samples.isEmpty())
        return PlainForm::pictureAdvice(native(folder), {});
    const std::string named = native(samples);
    return PlainForm::pictureAdvice(native(folder), {PlainForm::Samples::Source::Folder, named});
}

} // namespace

// A message about a missing picture names a folder of samples only where the
// samples are: the installed ones, else the sources' (a build never
// installed), else none.
class PictureFolderTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slot ending in _data first and then calls its namesake once for each row.
    void namesTheFirstFolderThatHoldsTheSamples_data();
    void namesTheFirstFolderThatHoldsTheSamples();
    void looksWhenThePictureFails();
    void startUpMessageNamesThem();
};

void PictureFolderTest::namesTheFirstFolderThatHoldsTheSamples_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("named");
    // An empty name stands for advice that mentions no sample folder.
    const QString none;
    QTest::newRow("installed ones absent: the sources'")
        << QStringList{"absent", "full-a"} << "full-a";
    QTest::newRow("installed ones there: those") << QStringList{"full-b", "full-a"} << "full-b";
    QTest::newRow("a folder with one of the three: passed over")
        << QStringList{"partial", "full-a"} << "full-a";
    QTest::newRow("none holds them") << QStringList{"absent", "partial"} << none;
    QTest::newRow("no folder given") << QStringList{} << none;
    // "pict" is empty and still wins over the complete "full-a": as the picture folder itself it
    // need not hold the samples to be named.
    QTest::newRow("the package's own folder, emptied") << QStringList{"pict", "full-a"} << "pict";
}

void PictureFolderTest::namesTheFirstFolderThatHoldsTheSamples()
{
    QFETCH(QStringList, candidates);
    QFETCH(QString, named);
    const Folders folders;
    const QString pictureFolder = folders.path(QStringLiteral("pict"));
    const PictureFolder pictures(pictureFolder, folders.paths(candidates));

    const std::string advice = pictures.whatToDo();
    const QString expected = named.isEmpty() ? QString() : folders.path(named);
    // Both sides come from pictureAdvice, so equality alone would not notice sample wording in
    // both. The search for the word below covers that when no folder is expected.
    QCOMPARE(advice, adviceNaming(pictureFolder, expected));
    if (named.isEmpty())
        QVERIFY2(advice.find("Przykładowe") == std::string::npos, advice.c_str());
}

// The same object is asked twice. "later" is missing at first, so "full-a" is named; once filled,
// "later" comes first in the list and wins. An answer remembered from the constructor or the first
// call would fail here.
void PictureFolderTest::looksWhenThePictureFails()
{
    const Folders folders;
    const QString pictureFolder = folders.path(QStringLiteral("pict"));
    const PictureFolder pictures(
        pictureFolder, folders.paths({QStringLiteral("later"), QStringLiteral("full-a")}));
    QCOMPARE(pictures.whatToDo(), adviceNaming(pictureFolder, folders.path("full-a")));
    folders.fill(QStringLiteral("later"), kSampleNames);
    QCOMPARE(pictures.whatToDo(), adviceNaming(pictureFolder, folders.path("later")));
}

void PictureFolderTest::startUpMessageNamesThem()
{
    const Folders folders;
    trimora::Modul state;
    trimora::RandomGenerator random([] { return std::uint64_t{7}; });
    const PictureFolder pictures(
        folders.path(QStringLiteral("pict")),
        folders.paths({QStringLiteral("absent"), QStringLiteral("full-a")}));
    PlainWindow window(state, random, pictures);

    QString error;
    // "pict" holds no start-up picture, so loading has to fail and fill in the error.
    QVERIFY(!window.formLoad(&error));
    const QString named = QString::fromStdString(native(folders.path(QStringLiteral("full-a"))));
    QVERIFY2(error.contains("Przykładowe obrazki są w folderze " + named + ":"), qPrintable(error));
}

// The test class is defined in this source file, so its moc output is included after it.
QTEST_MAIN(PictureFolderTest)
#include "picturefolder_test.moc"
