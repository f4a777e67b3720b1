// The tournament's files: the state kept after every result, the offer to
// continue it, Load Bracket, the bracket image and the standings.
#include "tournament/tournament_manager.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "common/file_io.h"
#include "i18n/translations.h"
#include "tournament/tournament_file.h"
#include "tournament/tournament_results.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>

namespace taviro {

namespace {

// For messages only; reading and writing use the path as the dialog gave it. A relative path is
// completed from the current directory, and on Windows the slashes become backslashes.
QString shown_path(const QString& file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

// A file name from the save dialog, with the suffix added when none was given.
QString with_suffix(QString file, const QString& suffix)
{
    // An empty name means that the dialog was cancelled and must stay empty, because the callers
    // test for it afterwards. "cup" becomes "cup.png", while "cup.v2" already has the suffix "v2"
    // and stays as it is.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + suffix;
    return file;
}

// Encodes in memory, so the file is touched only once the whole picture exists. A null image and a
// failed encoding both give an empty array, which the caller treats as an error.
QByteArray png_bytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

bool TournamentManager::_may_discard(const QString& title)
{
    // The question is asked only for a started event that still has a match to play. A bracket
    // that is drawn but not started, or one already finished, is replaced without asking.
    return !in_progress() || context_.dialogs.question(context_.window, title, t(QStringLiteral("discard_tournament")));
}

void TournamentManager::_write_state()
{
    if (state_file_.isEmpty())
        return;
    if (!drawn) {
        // With nothing drawn an old file must not stay behind, or `offer_continue` would offer an
        // event that was given up.
        QFile::remove(state_file_);
        return;
    }
    QString reason;
    // The write comes first in the condition, so it is tried on every call; the serial only
    // silences the message. After a reported failure in drawing 3, further failures in drawing 3
    // return quietly, and one in drawing 4 is reported again.
    if (write_file_atomic(state_file_, tournament_file_bytes(*this), &reason) || state_error_serial_ == drawing_serial)
        return;
    // Once per drawing: the event goes on, only a restart would lose it.
    state_error_serial_ = drawing_serial;
    context_.dialogs.error(context_.window, t(QStringLiteral("error")),
                           t(QStringLiteral("tournament_state_not_saved"), {{QStringLiteral("path"), shown_path(state_file_)}})
                               + QStringLiteral("\n") + reason);
}

void TournamentManager::_adopt(TournamentState state)
{
    // Taken before the assignment below, which overwrites `drawing_serial` with the value of the
    // state read. If the current serial is 4, the adopted event gets 5, so a queued start or a
    // dialog answer made for drawing 4 no longer passes `_token_current`.
    const int serial = drawing_serial + 1;
    // Replaces only the TournamentState part. Spectator mode, speed-up, the state file path and
    // the launch bookkeeping belong to the manager and are not touched by this assignment.
    static_cast<TournamentState&>(*this) = std::move(state);
    drawing_serial = serial;
    clear_stage();
    _forget_launch();
    _write_state();
    // Sent before `bracket_changed`, so the page has the new type and players when it is told to
    // repaint.
    emit tournament_loaded();
    emit bracket_changed();
}

void TournamentManager::offer_continue()
{
    // A tournament already drawn takes precedence over the one in the file.
    if (state_file_.isEmpty() || drawn)
        return;
    // A failed read ends quietly here, since the user did not ask for a file; `load_bracket` warns
    // instead.
    const std::optional<QByteArray> bytes = read_file(state_file_, 16 * 1024 * 1024);
    if (!bytes)
        return;
    Workspace& workspace = context_.workspace;
    std::optional<TournamentState> saved =
        read_tournament_file(*bytes, [&workspace](const QString& name) { return workspace.resolve_char_path(name); });
    // A finished event, or a file that no longer reads, is nothing to continue.
    if (!saved || !saved->current_match)
        return;
    // The statistics records stand for the number of players in the question.
    const int players = static_cast<int>(saved->stats.records().size());
    const QString text = t(QStringLiteral("continue_tournament"),
                           {{QStringLiteral("type"), t(QStringLiteral("type_") + type_name(saved->type))},
                            {QStringLiteral("n"), QString::number(players)}});
    if (!context_.dialogs.question(context_.window, t(QStringLiteral("tab_tournament")), text)) {
        // Declining deletes the file, so the same event is not offered again. A file that could
        // not be read, or whose event is finished, is left in place above.
        QFile::remove(state_file_);
        return;
    }
    _adopt(std::move(*saved));
}

void TournamentManager::load_bracket()
{
    const QString file = context_.dialogs.open_file(context_.window, t(QStringLiteral("load_bracket")), context_.workspace.base_path,
                                                    QStringLiteral("JSON (*.json)"));
    if (file.isEmpty())
        return;
    QString reason;
    std::optional<TournamentState> loaded;
    // A file that cannot be read and one that cannot be parsed both leave `loaded` empty and end
    // in the same warning.
    if (const std::optional<QByteArray> bytes = read_file(file, 16 * 1024 * 1024, &reason)) {
        Workspace& workspace = context_.workspace;
        loaded = read_tournament_file(*bytes, [&workspace](const QString& name) { return workspace.resolve_char_path(name); }, &reason);
    }
    if (!loaded) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("load_bracket")),
                                 t(QStringLiteral("bracket_unreadable"), {{QStringLiteral("path"), shown_path(file)}}));
        return;
    }
    // Asked once the file has proved readable, so neither a bad file nor a "no" costs the running
    // event. Unlike `offer_continue`, a finished tournament is accepted too and can be looked at
    // again.
    if (!_may_discard(t(QStringLiteral("load_bracket"))))
        return;
    _adopt(std::move(*loaded));
}

void TournamentManager::save_bracket_image(const std::function<QImage(double)>& render)
{
    if (!drawn) {
        context_.dialogs.info(context_.window, t(QStringLiteral("save_bracket_image")), t(QStringLiteral("no_bracket")));
        return;
    }
    const QString file = with_suffix(context_.dialogs.save_file(context_.window, t(QStringLiteral("save_bracket_image")),
                                                                context_.workspace.base_path, QStringLiteral("PNG (*.png)"),
                                                                QStringLiteral("png")),
                                     QStringLiteral("png"));
    if (file.isEmpty())
        return;
    QString reason;
    // The picture is rendered only after a file was chosen, so cancelling costs no drawing work.
    const QByteArray png = png_bytes(render(1.5));
    // An empty result stops before the write, so an existing file is not replaced by an empty one.
    if (png.isEmpty() || !write_file_atomic(file, png, &reason)) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), shown_path(file) + QStringLiteral(":\n") + reason);
        return;
    }
    context_.dialogs.info(context_.window, t(QStringLiteral("save_bracket_image")),
                          t(QStringLiteral("file_saved"), {{QStringLiteral("path"), shown_path(file)}}));
}

void TournamentManager::save_standings()
{
    // Being drawn is enough; the standings can be saved before the start, during the event and
    // after its end.
    if (!drawn) {
        context_.dialogs.info(context_.window, t(QStringLiteral("save_standings")), t(QStringLiteral("no_bracket")));
        return;
    }
    const QString file = with_suffix(context_.dialogs.save_file(context_.window, t(QStringLiteral("save_standings")),
                                                                context_.workspace.base_path, QStringLiteral("CSV (*.csv)"),
                                                                QStringLiteral("csv")),
                                     QStringLiteral("csv"));
    if (file.isEmpty())
        return;
    QString reason;
    if (!write_file_atomic(file, standings_csv(*this), &reason)) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), shown_path(file) + QStringLiteral(":\n") + reason);
        return;
    }
    context_.dialogs.info(context_.window, t(QStringLiteral("save_standings")),
                          t(QStringLiteral("file_saved"), {{QStringLiteral("path"), shown_path(file)}}));
}

} // namespace taviro
