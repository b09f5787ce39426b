// The Tab key in both editions' windows, and in the window they share alone:
// the keyboard focus starts on p11 and Tab goes round the controls in their
// form's order, past the hidden ones, back to p11.

#include "editionwindow.h"
#include "formcontrols.h"

#include <QTest>

namespace {

// Either edition's window, or the one both share, alone.
enum class Subject { Full, Plain, Shared };

EditionWindow windowFor(Subject subject)
{
    if (subject == Subject::Shared)
        return EditionWindow(trimora::OccupiedMessages{});
    return EditionWindow(subject == Subject::Full ? Edition::Full : Edition::Plain);
}

QStringList toQt(const std::vector<std::string> &names)
{
    QStringList list;
    for (const std::string &name : names)
        list << QString::fromStdString(name);
    return list;
}

} // namespace

Q_DECLARE_METATYPE(Subject)

class TabOrderTest : public QObject
{
    Q_OBJECT

private slots:
    void tabGoesRound_data();
    void tabGoesRound();
};

void TabOrderTest::tabGoesRound_data()
{
    QTest::addColumn<Subject>("subject");
    QTest::addColumn<QStringList>("order"); // the form's, by tab index
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("full") << Subject::Full << toQt(trimora::FullForm::tabOrder())
                          << QStringList{QString::fromUtf8(trimora::kPicture1Name)};
    QTest::newRow("plain") << Subject::Plain << toQt(trimora::PlainForm::tabOrder())
                           << QStringList{};
    QTest::newRow("shared window")
        << Subject::Shared << toQt(trimora::tabOrderOf({})) << QStringList{};
}

void TabOrderTest::tabGoesRound()
{
    QFETCH(Subject, subject);
    QFETCH(QStringList, order);
    QFETCH(QStringList, hidden);
    EditionWindow f = windowFor(subject);
    QVERIFY(f.started);
    QWidget *w = f.window.get();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("p11"));

    QStringList stops;
    for (const QString &name : order) {
        auto *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        if (hidden.contains(name))
            QVERIFY2(!control->isVisible(), qPrintable(name));
        else
            stops << name;
    }
    // Once round and one further: p11's successor is reached from the last.
    QStringList visited;
    for (qsizetype i = 0; i <= stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, stops.mid(1) + stops.mid(0, 2));
}

QTEST_MAIN(TabOrderTest)
#include "taborder_test.moc"
