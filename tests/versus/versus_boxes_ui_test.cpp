// The boxes of the Quick Versus page as the player uses them: a character
// chosen for a slot that is off takes part, engine words show in the
// interface language while the engine still gets its own word, and long
// stage entries stay readable.
#include "app_fixture.h"

#include "app/typed_text_widgets.h"

#include "catalogue/stage_choice_widgets.h"
#include "i18n/translations.h"
#include "versus/player_slot_widget.h"
#include "versus/quick_versus_page.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace taviro_test;
using taviro::PlayerSlot;

namespace {

// Shared by the roster files and the shortening test, which rebuilds the list entry from it; one
// constant keeps the two the same. The shortening test also relies on the path ending in ".def".
const QString LONG_STAGE = QStringLiteral("stages/community/packs/2019/volume_three/night_series/eternal_night.def");

// Each test calls this before f.start(), so the files are there when the application starts. Every
// display name differs from its path ("Ryu Hoshi" against chars/ryu/ryu.def), which lets a test
// tell what the page shows from what the engine is given.
void write_roster(const TempDir& engine)
{
    engine.write("data/select.def", "[Characters]\nchars/kfm/kfm.def\nchars/ryu/ryu.def\n\n"
                                    "[ExtraStages]\nstages/dojo.def\n" + LONG_STAGE.toUtf8() + "\n");
    engine.write("chars/kfm/kfm.def", "[Info]\nname = \"Kung Fu Man\"\n");
    engine.write("chars/ryu/ryu.def", "[Info]\nname = \"Ryu Hoshi\"\n");
    engine.write("stages/dojo.def", "[Info]\nname = \"Moonlit Dojo\"\n");
    engine.write(LONG_STAGE, "[Info]\nname = \"Eternal Night Arena\"\n");
}

PlayerSlot* slot(AppFixture& f, int player) { return f.find<PlayerSlot>(QStringLiteral("slot_P%1").arg(player)); }

// Returns the arguments of the first launch, or an empty list if none arrives. On an empty list
// passes() is false but a !args.contains(...) check holds, so a test of absent options also needs
// at least one passes() check.
QStringList start_and_read(AppFixture& f)
{
    f.find<QPushButton>("btn_start")->click();
    if (!wait_for_launches(f.engine(), 1))
        return {};
    return read_launches(f.engine())[0].args;
}

// Whether `args` holds `option` followed by `value`.
bool passes(const QStringList& args, const QString& option, const QString& value)
{
    // Only the first occurrence of the option counts. With {"-p3", "chars/ryu/ryu.def"}, at is 0
    // and the value compared is entry 1. If the option comes last, value() returns an empty string
    // instead of reading past the end.
    const qsizetype at = args.indexOf(option);
    return at >= 0 && args.value(at + 1) == value;
}

} // namespace

class VersusBoxesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the function of the same name without "_data" once per row; the string in the
    // row selects the branch there.
    void a_character_chosen_for_a_slot_that_is_off_turns_it_on_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed") << "typed";
        QTest::newRow("picked from the list") << "list";
        QTest::newRow("picked from the popup") << "popup";
    }
    void a_character_chosen_for_a_slot_that_is_off_turns_it_on()
    {
        QFETCH(QString, how);
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        f.find<QComboBox>("team_mode_combo")->setCurrentText("Simul");
        // Players 1 and 2 both get Kung Fu Man, so the Ryu path checked at the end can only come
        // from slot 3.
        slot(f, 1)->set_char_var("Kung Fu Man");
        slot(f, 2)->set_char_var("Kung Fu Man");
        PlayerSlot* p3 = slot(f, 3);
        // The starting state has to be off, or the later check that the slot is on would prove
        // nothing.
        QVERIFY(!p3->enabled_flag());
        QComboBox* box = p3->combo;
        if (how == "typed") {
            box->lineEdit()->setFocus();
            // Key events go through the box as a player's typing does. Setting the text from code
            // would not make the line edit emit textEdited.
            QTest::keyClicks(box, "Ryu Hoshi");
        } else if (how == "list") {
            const int index = box->findText("Ryu Hoshi");
            box->setCurrentIndex(index);
            // setCurrentIndex() called from code does not emit activated, which Qt keeps for a
            // choice made by the user, so the signal is sent by hand.
            emit box->activated(index);
        } else {
            QTest::keyClicks(box, "Ry");
            auto* completer = box->findChild<QCompleter*>("entry_popup");
            QVERIFY(completer);
            // Typing has turned the slot on; off again, the pick alone must.
            QVERIFY(p3->enabled_flag());
            p3->set_enabled_flag(false);
            emit completer->activated(QStringLiteral("Ryu Hoshi"));
        }
        QVERIFY(p3->enabled_flag());
        QVERIFY(f.find<QCheckBox>("P3_enabled")->isChecked());

        const QStringList args = start_and_read(f);
        QVERIFY2(passes(args, "-p3", "chars/ryu/ryu.def"), qPrintable(args.join(' ')));
    }

    void a_placeholder_or_a_filled_slot_set_by_the_program_stays_off()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        f.find<QPushButton>("btn_new_match")->click();
        f.find<QComboBox>("team_mode_combo")->setCurrentText("Tag");
        f.choose_language("ru"); // the placeholder is written anew
        // t() is called after the switch and so gives the Russian text; this shows that the
        // placeholder really was rewritten before the slot is checked to be still off.
        QCOMPARE(slot(f, 3)->char_var(), taviro::t("select_character"));
        QVERIFY(!slot(f, 3)->enabled_flag());
        // The same name that turns the slot on when typed must leave it off when it is set through
        // set_char_var().
        slot(f, 3)->set_char_var("Ryu Hoshi");
        QVERIFY(!slot(f, 3)->enabled_flag());
    }

    void engine_words_show_in_the_interface_language_and_reach_the_engine_unchanged()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        f.choose_language("ru");
        auto* stage = f.find<QComboBox>("stage_combo");
        auto* mode = f.find<QComboBox>("team_mode_combo");
        auto* page = f.find<taviro::QuickVersusPage>("page_QuickVersus");
        const QString random_ru = QString::fromUtf8("случайная");
        QCOMPARE(stage->itemText(0), random_ru);
        // Only the engine word is translated; a stage entry keeps its own name and path.
        QCOMPARE(stage->itemText(1), QString("Moonlit Dojo  |  stages/dojo.def"));
        QCOMPARE(mode->currentText(), QString::fromUtf8("Одиночный"));
        QCOMPARE(slot(f, 1)->color->currentText(), QString::fromUtf8("авто"));

        f.find<QPushButton>("btn_random")->click();
        QCOMPARE(stage->currentText(), random_ru);
        QCOMPARE(page->stage_var(), QString("random"));
        // The item's data holds the engine's word in either language, so the search works while
        // the visible text is "Тег"; a search by text for "Tag" would not find it.
        const int tag = mode->findData("Tag");
        QCOMPARE(mode->itemText(tag), QString::fromUtf8("Тег"));
        mode->setCurrentIndex(tag);
        QCOMPARE(page->team_mode_var(), QString("Tag"));
        QVERIFY(!slot(f, 3)->isHidden()); // the layout rule reads the engine's word
        slot(f, 1)->set_char_var("Kung Fu Man");
        slot(f, 2)->set_char_var("Ryu Hoshi");

        const QStringList args = start_and_read(f);
        // A random stage and an automatic colour are passed by leaving out -s and -p1.pal, while
        // Tag goes out as -tmode1 3. No translated word may appear in their place.
        QVERIFY2(!args.contains("-s"), qPrintable(args.join(' ')));
        QVERIFY2(passes(args, "-tmode1", "3"), qPrintable(args.join(' ')));
        QVERIFY2(!args.contains("-p1.pal"), qPrintable(args.join(' ')));

        // Back in English the same choices show in English.
        f.choose_language("en");
        QCOMPARE(stage->currentText(), QString("random"));
        QCOMPARE(mode->currentText(), QString("Tag"));
        QCOMPARE(slot(f, 1)->color->currentText(), QString("auto"));
        QCOMPARE(page->stage_var(), QString("random"));
    }

    void typed_text_stays_typed_across_a_language_switch()
    {
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        auto* stage = f.find<QComboBox>("stage_combo");
        auto* page = f.find<taviro::QuickVersusPage>("page_QuickVersus");
        // Picked first, then typed over: the typed text is what counts.
        stage->setCurrentIndex(0);
        // setEditText() changes the text but leaves the current index at 0, the random entry. A
        // language switch that went by the index alone would overwrite the typed path.
        stage->setEditText("stages/typed.def");
        slot(f, 1)->color->setEditText("7");
        f.choose_language("ru");
        QCOMPARE(stage->currentText(), QString("stages/typed.def"));
        QCOMPARE(page->stage_var(), QString("stages/typed.def"));
        QCOMPARE(slot(f, 1)->color_var(), QString("7"));
    }

    void long_stage_entries_shorten_the_path_and_keep_the_name_data()
    {
        QTest::addColumn<int>("room");        // pixels beyond the name and separator; -1: the whole entry
        QTest::addColumn<bool>("shortened");
        QTest::newRow("room for all") << -1 << false;
        QTest::newRow("part of the path") << 120 << true;
        QTest::newRow("none of the path") << 0 << true;
    }
    void long_stage_entries_shorten_the_path_and_keep_the_name()
    {
        QFETCH(int, room);
        QFETCH(bool, shortened);
        AppFixture f;
        write_roster(f.engine_dir);
        f.start();
        auto* stage = f.find<QComboBox>("stage_combo");
        // The list is made when the box first opens, and shortens from then on.
        stage->showPopup();
        QAbstractItemView* view = stage->view();
        auto* delegate = qobject_cast<taviro::StageEntryDelegate*>(view->itemDelegate());
        QVERIFY(delegate);
        stage->hidePopup();
        // The typing popup, made on the first text typed, shortens the same way.
        QCOMPARE(taviro::entry_popup(stage)->popup()->itemDelegate(), delegate);

        const QString name_part = QStringLiteral("Eternal Night Arena  |  ");
        const QString entry = name_part + LONG_STAGE;
        const QModelIndex index = stage->model()->index(stage->findText(entry), 0);
        QVERIFY(index.isValid());
        // The tooltip carries the full entry, so a path shortened in the list can still be read.
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), entry);

        // The option is filled by hand so that shown_text() can be asked about an exact width
        // without painting anything.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.widget = view;
        const QFontMetrics metrics(view->font());
        const int slack = 40; // the item's own margins
        // For room 120 the width is the name part plus 120 plus 40 pixels, so part of the path
        // fits. For room 0 only the slack is left after the name, and for -1 the whole entry fits.
        const int width = room < 0 ? metrics.horizontalAdvance(entry) + slack : metrics.horizontalAdvance(name_part) + room + slack;
        option.rect = QRect(0, 0, width, metrics.height() + 4);
        const QString shown = delegate->shown_text(option, index);
        QVERIFY2(shown.startsWith(name_part), qPrintable(shown));
        QCOMPARE(shown != entry, shortened);
        // U+2026 is the ellipsis that marks the cut. The shortened text, ellipsis included, must
        // still fit the item.
        if (shortened) {
            QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
            QVERIFY(metrics.horizontalAdvance(shown) <= width);
        }
        // With room 0 no path text is expected, so its ending cannot be checked; with -1 the entry
        // was already compared whole.
        if (room > 0)
            QVERIFY2(shown.endsWith(".def"), qPrintable(shown)); // the file name end stays
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated meta-object code included after the
// class, under this file's base name.
TAVIRO_TEST(VersusBoxesTest)
#include "versus_boxes_ui_test.moc"
