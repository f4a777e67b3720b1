// Qt's own texts (a text field's context menu, standard buttons) follow the
// language chosen in the bottom bar, and go back to English with it.
#include "app_fixture.h"

#include "i18n/qt_translations.h"
#include "i18n/translations.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace taviro_test;

namespace {

void choose_language(AppFixture& f, const QString& code)
{
    // The combo is found by its object name and the entry by the language code stored as its data,
    // so the test does not depend on the order or the wording of the entries.
    auto* combo = f.find<QComboBox>(QStringLiteral("lang_combo"));
    QVERIFY(combo);
    const int index = combo->findData(code);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand to act out a real choice.
    emit combo->activated(index);
}

QStringList menu_texts(QLineEdit* field)
{
    // The caller owns this menu. It is built anew on each call, so its texts come from the
    // translation in use at that moment.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

// The box is created on each call so that its button takes its text from the current translation.
// The text is returned by value, as the button goes away with the box.
QString cancel_text()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class QtTextsTest : public QObject {
    Q_OBJECT
private slots:
    // The language and Qt's own translation are set separately, so both go back to English, even
    // after a test that stopped halfway.
    void cleanup() { taviro::set_current_language(QStringLiteral("en")); taviro::load_qt_translation(QStringLiteral("en")); }

    void file_names_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("English needs none") << "en" << "";
        QTest::newRow("Spanish") << "es" << "qtbase_es";
        QTest::newRow("Brazilian") << "pt-BR" << "qtbase_pt_BR";
        // Both kinds of Portuguese share one file, while English and unknown codes give an empty
        // name.
        QTest::newRow("European Portuguese takes the Brazilian file") << "pt" << "qtbase_pt_BR";
        QTest::newRow("Korean") << "ko" << "qtbase_ko";
        QTest::newRow("unknown") << "xx" << "";
    }
    void file_names()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QCOMPARE(taviro::qt_translation_name(language), file);
    }

    void context_menu_and_buttons_follow_the_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("undo");   // the menu's first entry
        QTest::addColumn<QString>("cancel"); // a standard button
        QTest::newRow("es") << "es" << QString::fromUtf8("&Deshacer") << QString::fromUtf8("Cancelar");
        QTest::newRow("ru") << "ru" << QString::fromUtf8("&Отменить действие") << QString::fromUtf8("Отмена");
        QTest::newRow("pt") << "pt" << QString::fromUtf8("&Desfazer") << QString::fromUtf8("Cancelar");
    }
    void context_menu_and_buttons_follow_the_language()
    {
        QFETCH(QString, language);
        QFETCH(QString, undo);
        QFETCH(QString, cancel);
        AppFixture f;
        f.start();
        // Any text field of the window will do: the Characters page's filter.
        QLineEdit* field = f.window->findChild<QLineEdit*>();
        QVERIFY(field);
        // Taken before the first switch, as the reference for the number of entries and for the
        // return to English.
        const QStringList english = menu_texts(field);
        // value(0) gives an empty string for an empty menu, so the comparison fails without
        // reading past the end.
        QCOMPARE(english.value(0), QString("&Undo"));
        QCOMPARE(cancel_text(), QString("Cancel"));

        choose_language(f, language);
        const QStringList translated = menu_texts(field);
        QCOMPARE(translated.value(0), undo);
        // Only the texts may change: an entry that appears or vanishes with the language would
        // show up here.
        QCOMPARE(translated.size(), english.size());
        QCOMPARE(cancel_text(), cancel);

        choose_language(f, QStringLiteral("en"));
        // Compares every entry, so a single text left in the other language is caught.
        QCOMPARE(menu_texts(field), english);
        QCOMPARE(cancel_text(), QString("Cancel"));
    }
};

TAVIRO_TEST(QtTextsTest)
#include "qt_texts_ui_test.moc"
