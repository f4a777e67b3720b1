/*
 * Switches the language of a running application and checks the texts its widgets carry
 * afterwards, both on the main window and in windows that were already open. One test runs once
 * per language overlay and searches for leftover English catalogue texts; the others compare with
 * fixed translations. Placeholders and windows are put in place before choose_language, because
 * the retranslation of existing widgets is what is being tested. Values that belong to the user
 * and guides already open must come through a switch unchanged.
 */
#include "app_fixture.h"

#include "catalogue/edit_dialog.h"
#include "common/row_table_model.h"
#include "i18n/translation_tables.h"
#include "i18n/translations.h"
#include "tournament/tournament_dialogs.h"
#include "tournament/tournament_texts.h"
#include "versus/player_slot_widget.h"
#include "versus/music_selector.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

using namespace taviro_test;
using taviro::t;

namespace {

// English texts that read differently in `language`: none of them may show
// once the window is in that language.
QSet<QString> english_only_texts(const QString& language)
{
    QSet<QString> out;
    const auto& catalogue = taviro::TRANSLATIONS();
    for (const QString& key : taviro::translation_keys()) {
        const QString english = catalogue.value("en").value(key).trimmed();
        // A text spelled alike in both languages proves nothing when it is seen, so it stays out
        // of the set. With "OK" in both, for instance, an "OK" button is not reported.
        if (english != catalogue.value(language).value(key).trimmed())
            out.insert(english);
    }
    return out;
}

// Every text a widget below `root` shows or gives to assistive technology.
QStringList shown_texts(const QWidget* root)
{
    // findChildren leaves out the root itself, so its title is taken here.
    QStringList texts{root->windowTitle()};
    // The search goes through all levels and includes hidden widgets, so pages that are not in
    // front are read without switching to them.
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        texts << w->accessibleName() << w->toolTip();
        if (auto* l = qobject_cast<const QLabel*>(w))
            texts << l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            texts << b->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            texts << g->title();
        else if (auto* e = qobject_cast<const QLineEdit*>(w))
            texts << e->placeholderText();
        else if (auto* c = qobject_cast<const QComboBox*>(w);
                 c && !c->objectName().startsWith(QStringLiteral("cfg_"))) // video values are the file's own
            texts << c->currentText();
    }
    return texts;
}

} // namespace

class LanguageSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); }

    // After a switch no English catalogue text is left on any page, in any
    // table heading or in an accessible name.
    void no_english_text_is_left_on_the_pages_data()
    {
        QTest::addColumn<QString>("language");
        // One row per overlay, so a language added there is tested without a change here.
        for (const taviro::Overlay& overlay : taviro::language_overlays())
            QTest::newRow(overlay.language) << QString::fromUtf8(overlay.language);
    }
    void no_english_text_is_left_on_the_pages()
    {
        QFETCH(QString, language);
        AppFixture f;
        auto& app = f.start();
        f.find<QPushButton>("btn_new_match")->click(); // puts the "(select character)" placeholders in
        f.choose_language(language);
        const QSet<QString> english = english_only_texts(language);
        QStringList left;
        // The second lookup drops what stands before the first double space, so a caption such as
        // "★  Save" is also tried as "Save". Without a double space, section() yields an empty
        // string and the first lookup decides.
        for (const QString& text : shown_texts(f.window.get()))
            if (english.contains(text.trimmed()) || english.contains(text.section(QStringLiteral("  "), 1).trimmed()))
                left << text;
        // Column headings come from the models and are not the text of any widget, so shown_texts
        // does not see them. The list type is spelled out because the pointers may differ in type.
        for (const QAbstractItemModel* model : std::initializer_list<const QAbstractItemModel*>{app.ws->roster->char_model(), app.ws->roster->stage_model(),
                                                                                               f.find<QTreeView>("sp_tree")->model()})
            for (int c = 0; c < model->columnCount(); ++c)
                if (const QString h = model->headerData(c, Qt::Horizontal).toString(); english.contains(h))
                    left << h;
        // Leftovers are collected first and joined here, so one failing run names them all.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(" | "))));
    }

    void open_windows_follow_a_switch_but_a_guide_keeps_its_language()
    {
        AppFixture f;
        auto& app = f.start();
        taviro::StatsTable stats;
        stats.get(std::make_shared<taviro::PlayerRecord>(taviro::PlayerRecord{QStringLiteral("Ryu"), QStringLiteral("Ryu"), false, 1})).wins = 1;
        QWidget* champion = taviro::open_champion_window(f.window.get(), QStringLiteral("Ryu"), {});
        // The window gets a function instead of a finished text, so the report can be built again
        // in another language. The lambda holds its own copy of the table.
        QWidget* statistics = taviro::open_stats_window(f.window.get(), [stats] { return taviro::stats_text(stats, 1); });
        auto* edit = new taviro::RosterEditDialog(f.window.get(), taviro::RosterEditDialog::Kind::Character,
                                                  {"Ryu", "random", "1", "chars/ryu/ryu.def"});
        // show() returns at once; exec() would hold the test here until the dialog was closed.
        edit->show();
        // The title is looked up while the language is still English, which is why "Network Guide"
        // is expected after the switch.
        QWidget* guide = app._guide(t(QStringLiteral("network_guide")), QStringLiteral("text"));

        f.choose_language(QStringLiteral("ru"));
        QCOMPARE(champion->windowTitle(), QString::fromUtf8("АБСОЛЮТНЫЙ ЧЕМПИОН ТУРНИРА"));
        QCOMPARE(champion->findChild<QPushButton*>("show_statistics")->text(), QString::fromUtf8("Показать статистику"));
        QCOMPARE(statistics->findChild<QPushButton*>("close")->text(), QString::fromUtf8("Закрыть"));
        QVERIFY(statistics->findChild<QPlainTextEdit*>("stats_text")->toPlainText().startsWith(QString::fromUtf8("Всего боёв: 1")));
        QCOMPARE(edit->windowTitle(), QString::fromUtf8("Изменить"));
        QCOMPARE(edit->findChild<QLineEdit*>("edit_name")->accessibleName(), QString::fromUtf8("Название"));
        // The accessible name is translated but the character's name in the box is data, so it
        // must stay as it was.
        QCOMPARE(edit->findChild<QLineEdit*>("edit_name")->text(), QString("Ryu"));
        QCOMPARE(edit->findChild<QPushButton*>("edit_cancel")->text(), QString::fromUtf8("✗ Отмена"));
        // The wrapped hint fits: the dialog grew rather than cutting it.
        auto* hint = edit->findChild<QLabel*>("edit_hint");
        // heightForWidth gives the height the wrapped text needs at the label's present width. A
        // translation that wraps to more lines raises it, and a label left at its old height would
        // fail.
        QVERIFY(hint->height() >= hint->heightForWidth(hint->width()));
        QCOMPARE(guide->windowTitle(), QString("Network Guide"));
        QCOMPARE(guide->findChild<QPushButton*>("guide_close")->text(), QString("Close"));

        // A window closed before the switch is simply left out.
        champion->close();
        // Deferred deletions normally wait for the event loop. Handling them now means the next
        // switch runs after whatever the close queued for deletion is gone, and champion must not
        // be used from here on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.choose_language(QStringLiteral("ja"));
        // This is the second switch for the same window, so following the language only once would
        // not be enough.
        QCOMPARE(statistics->windowTitle(), QString::fromUtf8("戦績を表示"));
    }

    void the_music_and_placeholder_entries_follow_the_language()
    {
        AppFixture f;
        auto& app = f.start();
        f.find<QPushButton>("btn_new_match")->click();
        auto* music = f.find<QComboBox>("music_combo");
        auto* p1 = f.find<QComboBox>("P1_combo");
        f.choose_language(QStringLiteral("ja"));
        QCOMPARE(music->currentText(), QString::fromUtf8("(デフォルト / ステージ)"));
        // The shown text and the list entry are checked apart, because an editable box can show
        // text that differs from its entries.
        QCOMPARE(music->itemText(0), QString::fromUtf8("(デフォルト / ステージ)"));
        QCOMPARE(p1->currentText(), QString::fromUtf8("(キャラクターを選択)"));
        // A chosen file stays whatever the language.
        music->setEditText(QStringLiteral("sound/a.mp3"));
        f.choose_language(QStringLiteral("ko"));
        // The typed path is no placeholder, so the switch leaves it in the box, while entry 0 in
        // the list behind it still changes to Korean.
        QCOMPARE(music->currentText(), QString("sound/a.mp3"));
        QCOMPARE(music->itemText(0), QString::fromUtf8("(기본 / 스테이지)"));
    }
};

TAVIRO_TEST(LanguageSwitchTest)
#include "language_switch_ui_test.moc"
