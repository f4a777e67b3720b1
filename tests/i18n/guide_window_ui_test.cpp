/*
 * Opens guide windows through the started application's _guide and checks how they live beside the
 * main window, how they show their text and which language they keep. Each test builds its own
 * AppFixture, while the current language is set outside the fixture and so has to be put back
 * after each test. Text and close button are looked up by object name, which makes those names
 * part of what the tests depend on.
 */
#include "app_fixture.h"

#include "i18n/netplay_guides.h"
#include "i18n/translations.h"

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace taviro_test;
using taviro::guide_text;
using taviro::t;

namespace {

QTextEdit* text_of(QWidget* guide)
{
    // findChild gives null when no descendant has this object name, so a rename in the window has
    // to be followed here.
    return guide->findChild<QTextEdit*>(QStringLiteral("guide_text"));
}

QPushButton* close_of(QWidget* guide)
{
    return guide->findChild<QPushButton*>(QStringLiteral("guide_close"));
}

} // namespace

class GuideWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, failed ones too, so a language set halfway
    // through a test does not reach the next one.
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); }

    void each_call_opens_another_non_blocking_window_of_the_main_window()
    {
        AppFixture f;
        auto& app = f.start();
        QWidget* first = app._guide(QStringLiteral("First guide"), QStringLiteral("one"));
        QWidget* second = app._guide(QStringLiteral("First guide"), QStringLiteral("one"));
        // Both calls pass the same title and text, so a window reused for equal arguments would
        // fail here.
        QVERIFY(first && second && first != second);
        for (QWidget* g : {first, second}) {
            QCOMPARE(g->objectName(), QStringLiteral("guide_window"));
            QVERIFY(g->isWindow() && g->isVisible());
            // The parent ties the guide's lifetime to the main window, while isWindow() above
            // shows it is still a top-level window. QCOMPARE wants one type on both sides, hence
            // the cast.
            QCOMPARE(g->parentWidget(), static_cast<QWidget*>(f.window.get()));
            QCOMPARE(g->windowModality(), Qt::NonModal);
            QVERIFY(g->testAttribute(Qt::WA_DeleteOnClose));
            QCOMPARE(g->windowTitle(), QStringLiteral("First guide"));
            QCOMPARE(g->size(), QSize(860, 780));
        }
        QCOMPARE(f.window->findChildren<QWidget*>(QStringLiteral("guide_window")).size(), 2);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(f.window->isEnabled());
    }

    void close_closes_only_its_own_window()
    {
        AppFixture f;
        auto& app = f.start();
        f.window->show();
        QPointer<QWidget> first = app._guide(QStringLiteral("A"), QStringLiteral("a"));
        QPointer<QWidget> second = app._guide(QStringLiteral("B"), QStringLiteral("b"));
        QTest::mouseClick(close_of(first), Qt::LeftButton);
        // QPointer turns null when the widget is destroyed, not when it is hidden. A window that
        // deletes itself on close does so from the event loop, so the check has to keep polling.
        QTRY_VERIFY(first.isNull());
        QVERIFY(!second.isNull() && second->isVisible());
        QVERIFY(f.window->isVisible());
        // The window manager's close works the same way.
        second->close();
        QTRY_VERIFY(second.isNull());
    }

    void guide_text_is_shown_verbatim_and_cannot_be_edited()
    {
        AppFixture f;
        auto& app = f.start();
        // Read as HTML, this body would lose its tags and line breaks: "<b>not bold</b>" would
        // come back as "not bold".
        const QString body = QStringLiteral("TITLE\n=====\n\n<b>not bold</b> & 1 < 2\n\u2022 bullet \u2192 menu");
        QWidget* guide = app._guide(QStringLiteral("Guide"), body);
        QTextEdit* text = text_of(guide);
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QVERIFY(!text->accessibleName().isEmpty());
        QCOMPARE(text->toPlainText(), body);
        // Focus and a cursor at the end give the keys their best chance: in an editable box they
        // would change the text.
        text->setFocus();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, QStringLiteral("typed"));
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), body);
    }

    void guides_follow_the_language_they_were_opened_in()
    {
        AppFixture f;
        auto& app = f.start();
        taviro::set_current_language(QStringLiteral("it"));
        QWidget* guide = app._guide(t(QStringLiteral("network_guide")), guide_text(QStringLiteral("network")));
        QCOMPARE(guide->windowTitle(), QStringLiteral("Guida alla rete"));
        QCOMPARE(text_of(guide)->toPlainText(), taviro::NETWORK_GUIDE_TEXT().value("it"));
        QCOMPARE(close_of(guide)->text(), t(QStringLiteral("close")));
        // The comparison above would also hold if t() gave the English word, so this rules that
        // out.
        QVERIFY(close_of(guide)->text() != QLatin1String("Close"));

        taviro::set_current_language(QStringLiteral("es"));
        QWidget* netplay = app._guide(t(QStringLiteral("taviro_netplay_guide")), guide_text(QStringLiteral("taviro")));
        QCOMPARE(text_of(netplay)->toPlainText(), taviro::TAVIRO_NETPLAY_GUIDE_TEXT().value("es"));
        // The open Italian guide keeps its text.
        QCOMPARE(text_of(guide)->toPlainText(), taviro::NETWORK_GUIDE_TEXT().value("it"));
    }
};

TAVIRO_TEST(GuideWindowTest)
#include "guide_window_ui_test.moc"
