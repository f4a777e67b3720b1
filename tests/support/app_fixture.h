#pragma once
// A whole configurator over temporary folders: a program folder (holding the
// settings file) and, optionally, an engine folder with the engine stand-in.

#include "fake_dialogs.h"
#include "test_support.h"

#include "app/taviro_configurator.h"

#include <QMainWindow>
#include <memory>

namespace taviro_test {

struct AppOptions {
    bool with_engine = true;       // an engine folder with the stand-in
    bool program_in_engine = true; // program folder = <engine>/configurator
    QString locale = QStringLiteral("en_US");
    unsigned seed = 1;
    QByteArray settings;           // initial settings file, if any
    taviro::StartUpLoad load = taviro::StartUpLoad::Immediate;
};

class AppFixture {
public:
    explicit AppFixture(const AppOptions& options = {});
    // Builds the configurator (runs start-up). Call after preparing files.
    taviro::TaviroConfigurator& start();

    QString engine() const { return engine_dir.path(); }
    QString program() const;
    taviro::TaviroConfigurator& app() { return *configurator; }
    // Chooses a language in the bottom bar's box, as the player does.
    void choose_language(const QString& code);
    // A widget of the main window by object name.
    template <typename T>
    T* find(const QString& name) const { return window->findChild<T*>(name); }

    TempDir engine_dir;
    TempDir program_dir;
    FakeDialogs dialogs;
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<taviro::TaviroConfigurator> configurator;
    AppOptions options;
};

} // namespace taviro_test
