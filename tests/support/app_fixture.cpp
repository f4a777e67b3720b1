#include "app_fixture.h"

#include <QComboBox>
#include <QTest>

#include "i18n/translations.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace taviro_test {

AppFixture::AppFixture(const AppOptions& opts)
    : options(opts)
{
    if (options.with_engine)
        engine_dir.install_stand_in();
}

QString AppFixture::program() const
{
    if (options.program_in_engine)
        return engine_dir.mkdir(QStringLiteral("configurator"));
    return program_dir.path();
}

taviro::TaviroConfigurator& AppFixture::start()
{
    taviro::set_current_language(QStringLiteral("en"));
    const QString folder = program();
    if (!options.settings.isEmpty()) {
        QFile f(QDir(folder).filePath(QStringLiteral("Taviro_Configurator.ini")));
        f.open(QIODevice::WriteOnly);
        f.write(options.settings);
    }
    window = std::make_unique<QMainWindow>();
    configurator = std::make_unique<taviro::TaviroConfigurator>(window.get(), folder, options.locale,
                                                                std::mt19937(options.seed), dialogs, options.load);
    return *configurator;
}

void AppFixture::choose_language(const QString& code)
{
    auto* combo = find<QComboBox>(QStringLiteral("lang_combo"));
    const int index = combo->findData(code);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex() alone does not emit activated(), which Qt reserves for a choice by the
    // user, so it is emitted by hand.
    emit combo->activated(index);
}

} // namespace taviro_test
