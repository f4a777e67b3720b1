/*
 * Checks the labels offered for characters and stages and the way back from a label to what is
 * launched. Character labels are made distinct where paths differ and are resolved through a map,
 * while a stage label carries its path in its own text.
 */
#include "test_support.h"

#include "catalogue/char_choices.h"
#include "catalogue/stage_choice.h"

#include <QTest>

using namespace taviro;

using Rows = std::vector<QStringList>;
// Lets QVariant, and so the test table's columns, hold this type.
Q_DECLARE_METATYPE(Rows)

class CharChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void character_choices_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("resolved"); // resolve of each choice, in order
        // A row has the name at index 0 and the path at index 3. The first of two equal names
        // stays plain; the second adds its file name.
        QTest::newRow("same name, different paths")
            << Rows{{"Kfm", "random", "1", "chars/kfm/kfm.def"}, {"Kfm", "random", "1", "chars/kfm2/kfm2.def"}}
            << QStringList{"Kfm", "Kfm  (kfm2.def)"} << QStringList{"chars/kfm/kfm.def", "chars/kfm2/kfm2.def"};
        // "Kfm  (kfm.def)" is taken by the second row, so the third shows its whole path, with
        // forward slashes in the label only.
        QTest::newRow("third clash: same file name in another folder")
            << Rows{{"Kfm", "", "", "chars/kfm/kfm.def"}, {"Kfm", "", "", "chars/a/kfm.def"}, {"Kfm", "", "", "chars\\b\\kfm.def"}}
            << QStringList{"Kfm", "Kfm  (kfm.def)", "Kfm  (chars/b/kfm.def)"}
            << QStringList{"chars/kfm/kfm.def", "chars/a/kfm.def", "chars\\b\\kfm.def"};
        QTest::newRow("same name and path: listed twice, one entry")
            << Rows{{"Kfm", "", "", "kfm"}, {"Kfm", "", "", "kfm"}} << QStringList{"Kfm", "Kfm"} << QStringList{"kfm", "kfm"};
        // The match is case-sensitive, so "Space" and "RandomSelect" stay.
        QTest::newRow("space and randomselect are not offered, other case is")
            << Rows{{"space"}, {"randomselect", "", "", "randomselect"}, {"Space", "", "", "x"}, {"RandomSelect"}}
            << QStringList{"Space", "RandomSelect"} << QStringList{"x", "RandomSelect"};
        QTest::newRow("short rows and empty paths resolve to the name")
            << Rows{{}, {"Bare"}, {"NoPath", "random", "1", ""}} << QStringList{"Bare", "NoPath"} << QStringList{"Bare", "NoPath"};
        QTest::newRow("empty table") << Rows{} << QStringList{} << QStringList{};
    }
    void character_choices()
    {
        QFETCH(Rows, rows);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, resolved);
        const CharacterChoices built = build_character_choices(rows);
        QCOMPARE(built.choices, choices);
        QStringList actual;
        // A label absent from the map stands for itself.
        for (const QString& choice : built.choices)
            actual << built.launch_map.value(choice, choice);
        QCOMPARE(actual, resolved);
    }

    void stage_choices_round_trip_to_their_paths()
    {
        const QStringList choices = build_stage_choices({{"Dojo", "stages/dojo.def"}, {"A  |  B", "stages/ab.def"}, {}});
        // The name "A  |  B" contains the separator, so the path has to be taken after the last
        // one. The empty row adds nothing.
        QCOMPARE(choices, QStringList({"random", "Dojo  |  stages/dojo.def", "A  |  B  |  stages/ab.def"}));
        QCOMPARE(stage_path_from_choice(choices[0]), QString());
        QCOMPARE(stage_path_from_choice(choices[1]), QString("stages/dojo.def"));
        QCOMPARE(stage_path_from_choice(choices[2]), QString("stages/ab.def"));
        QCOMPARE(build_stage_choices({}), QStringList({"random"}));
    }
};

TAVIRO_TEST(CharChoicesTest)
#include "char_choices_test.moc"
