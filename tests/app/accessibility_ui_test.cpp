#include "app_fixture.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QTest>

using namespace taviro_test;

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    // Screen readers announce controls that show no text of their own by
    // their accessible name.
    void controls_without_visible_text_have_accessible_names()
    {
        AppFixture f;
        f.start();
        QStringList unnamed;
        int checked = 0;
        for (QWidget* widget : f.window->findChildren<QWidget*>()) {
            const bool textless = qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
                || widget->objectName() == QLatin1String("sp_canvas") || widget->objectName() == QLatin1String("bracket_canvas");
            checked += textless;
            if (textless && widget->accessibleName().trimmed().isEmpty())
                unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
        }
        // 8 player slots (character, life, power, colour), the options, 20
        // participants, the language box and both canvases at the least.
        QVERIFY(checked >= 8 * 4 + 20 + 3);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }
};

TAVIRO_TEST(AccessibilityTest)
#include "accessibility_ui_test.moc"
