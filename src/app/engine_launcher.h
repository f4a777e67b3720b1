#pragma once
// The one way the program starts the engine. Play, START, Preview and Fight
// all launch through one launcher, so at most one engine runs at a time (two
// engines would write the same files). Each launch gets a token; finished()
// names it when that engine has ended, so the tournament knows its own match.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace taviro {

class EngineLauncher : public QObject {
    Q_OBJECT
public:
    explicit EngineLauncher(QObject* parent = nullptr);
    ~EngineLauncher() override;

    struct Launch {
        int token = 0;  // 0: not started
        QString error;  // why not, for the user
        bool started() const { return token > 0; }
    };
    // Starts the engine of `engine_folder` (its executable found the one way,
    // see resolve_engine_executable) with `arguments`, in that folder, without
    // waiting. Refused while an engine started here still runs.
    Launch launch(const QStringList& arguments, const QString& engine_folder);
    bool running() const { return running_token_ != 0; }
    // The token of the engine that runs (0: none).
    int running_token() const { return running_token_; }

signals:
    // `exit_code` is -1 where the system does not tell it.
    void finished(int token, int exit_code);
    void running_changed(bool running);

private:
    struct Relay;
    void on_exit(int token, int exit_code);

    std::shared_ptr<Relay> relay_;
    int running_token_ = 0;
    int last_token_ = 0;
};

} // namespace taviro
