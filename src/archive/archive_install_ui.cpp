/*
 * Takes an archive or folder from a file dialog or a drop through reading, choosing and
 * installing, and ends by adding roster rows. install() checks the request and has the source read
 * on a worker thread, show_plan() lets the player choose, and run_install() has the files
 * installed on another thread before it edits the roster on the window's thread. One PlanState
 * travels through these steps. The static busy_ is set before the reading starts and cleared in
 * end(), so the ways out after that point have to go through end().
 */
#include "archive/archive_install_ui.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "archive/archive_install.h"
#include "archive/folder_listing.h"
#include "archive/install_plan_dialog.h"
#include "catalogue/def_names.h"
#include "catalogue/roster.h"
#include "catalogue/roster_table_model.h"
#include "i18n/translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

namespace taviro {

// What the threads and the window share while one archive is installed.
struct PlanState {
    // `plan`, `result` and `cancelled` are plain members because the worker and the window take
    // turns with them: the queued call that ends the work hands them over.
    InstallPlan plan;
    InstallResult result;
    // These three are atomic because both sides use them while the work runs: the worker writes
    // the counts that the timer reads, and the dialog sets `cancel`.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancel{false};
    // What the listing reported, as opposed to `cancel`, which is just the request.
    bool cancelled = false;
};

namespace {

// Runs `work` on a thread of its own, with a progress dialog for a large
// archive; `then` runs on the window's thread when the work is over.
void run_off_thread(QWidget* window, qint64 archive_size, const QString& title, const QString& label, const std::shared_ptr<PlanState>& state,
                    std::function<void()> work, std::function<void()> then)
{
    // The same state serves the reading and then the installing. Closing the first progress dialog
    // emits canceled() and so leaves `cancel` set; without this reset the install would stop at
    // its first progress call.
    state->done = 0;
    state->total = 0;
    state->cancel = false;
    QProgressDialog* progress = nullptr;
    QTimer* timer = nullptr;
    if (archive_size > ArchiveInstaller::progress_threshold) {
        progress = new QProgressDialog(window);
        progress->setObjectName(QStringLiteral("archive_progress"));
        progress->setWindowTitle(title);
        progress->setLabelText(label);
        progress->setCancelButtonText(t(QStringLiteral("box_cancel")));
        // Thousandths instead of bytes, because the dialog takes an int and a byte count may not
        // fit one.
        progress->setRange(0, 1000);
        progress->setMinimumDuration(0);
        // With these two left on, the dialog would reset and hide itself on reaching 1000, before
        // the work is over.
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setWindowModality(Qt::WindowModal);
        // Raises the flag and no more; the worker sees it at its next progress call, so the work
        // ends a little later.
        QObject::connect(progress, &QProgressDialog::canceled, progress, [state] { state->cancel = true; });
        progress->show();
        // A child of the dialog, so it stops when the dialog is destroyed.
        timer = new QTimer(progress);
        QObject::connect(timer, &QTimer::timeout, progress, [progress, state] {
            const qint64 total = state->total;
            // `total` is 0 until the first progress call, and must not be divided by then. 3 MiB
            // done of 12 MiB gives 250.
            if (total > 0)
                progress->setValue(int(std::min<qint64>(1000, state->done * 1000 / total)));
        });
        timer->start(100);
    }
    // A thread of the C++ library, not a QThread: the decoders' per-thread
    // storage is then let go the same way on every system (a Windows build's
    // QThread left it to the program's exit, which could then wait forever).
    // The relay lives on the window's thread until the work is over, so the
    // end can always be posted to it.
    auto* relay = new QObject;
    // The window and the dialog may be destroyed while the work runs; their QPointer then turns
    // null and finish() leaves them alone.
    const QPointer<QWidget> alive(window);
    const QPointer<QProgressDialog> shown(progress);
    // Closes the progress dialog before calling `then`, so that it is out of the way when `then`
    // opens a dialog of its own.
    auto finish = [relay, alive, shown, then = std::move(then)] {
        relay->deleteLater();
        if (shown) {
            shown->close();
            shown->deleteLater();
        }
        if (alive)
            then();
    };
    // The thread gets copies, so the work can still run here when no thread
    // is to be had.
    try {
        std::thread([work, relay, finish]() mutable {
            work();
            // Queued, so it runs on the relay's thread once the event loop gets to it; `work` has
            // written its results by then.
            QMetaObject::invokeMethod(relay, std::move(finish), Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        // No thread could be started, so the work blocks the window and then ends in the same way.
        work();
        finish();
    }
}

QString file_name(const QString& path)
{
    // Without cleanPath() a trailing slash would give an empty name: /mods/pack/ has to yield
    // pack.
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

bool is_folder(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

// Serves as the open dialog's filter and, with the star cut off, as the suffixes that
// looks_like_archive() tests.
QStringList archive_patterns()
{
    return {QStringLiteral("*.zip"), QStringLiteral("*.7z"), QStringLiteral("*.rar"), QStringLiteral("*.tar"),
            QStringLiteral("*.tar.gz"), QStringLiteral("*.tgz"), QStringLiteral("*.tar.bz2"), QStringLiteral("*.tar.xz")};
}

bool looks_like_archive(const QString& path)
{
    // Lower case, so that Pack.ZIP matches. The disk is asked after a suffix has matched, which
    // keeps a folder called old.zip from counting as an archive.
    const QString lower = QFileInfo(path).fileName().toLower();
    for (const QString& pattern : archive_patterns())
        if (lower.endsWith(pattern.mid(1)))
            return QFileInfo(path).isFile();
    return false;
}

ArchiveInstaller::ArchiveInstaller(const PageContext& context, QObject* parent)
    : QObject(parent)
    , context_(context)
{
}

void ArchiveInstaller::choose()
{
    const QString title = t(QStringLiteral("archive_install_title"));
    const QString archive = context_.dialogs.open_file(context_.window, title, QDir::homePath(),
                                                       t(QStringLiteral("archive_filter")) + QStringLiteral(" (")
                                                           + archive_patterns().join(QLatin1Char(' ')) + QLatin1Char(')'));
    // An empty path means nothing was chosen; finished() is not emitted in that case.
    if (!archive.isEmpty())
        install(archive);
}

void ArchiveInstaller::end()
{
    // Cleared before the signal, so that a slot on finished() can start the next install at once.
    busy_ = false;
    emit finished();
}

QString ArchiveInstaller::title(bool folder) const
{
    return t(folder ? QStringLiteral("folder_install_title") : QStringLiteral("archive_install_title"));
}

void ArchiveInstaller::install(const QString& source)
{
    Workspace& ws = context_.workspace;
    // A second request is dropped without finished(), since the install under way has still to
    // send it.
    if (busy_)
        return;
    // Nothing is added to a roster that is still being read at start-up.
    if (ws.reading()) {
        // Refusals made before busy_ is set emit the signal themselves instead of calling end(),
        // which would clear the flag.
        emit finished();
        return;
    }
    const bool folder = is_folder(source);
    if (ws.base_path.isEmpty() || !QFileInfo(ws.base_path).isDir()) {
        context_.dialogs.warning(context_.window, title(folder), t(QStringLiteral("archive_no_engine")));
        emit finished();
        return;
    }
    // The engine folder copied into itself: never what the player meant.
    if (folder && folder_holds(source, ws.base_path)) {
        context_.dialogs.warning(context_.window, title(folder),
                                 t(QStringLiteral("folder_holds_engine"), {{QStringLiteral("name"), QDir::toNativeSeparators(source)}}));
        emit finished();
        return;
    }
    // The flag is static, so from here on the other installers turn requests away too.
    busy_ = true;
    // Definition files the roster lists: found, or where the engine would look.
    QSet<QString> listed;
    Roster& roster = *ws.roster;
    for (RosterTableModel* model : {roster.char_model(), roster.stage_model()})
        for (int r = 0; r < model->rowCount(); ++r) {
            const RosterRowInfo& info = model->info(r);
            const QString rel = !info.file_rel.isEmpty() ? info.file_rel : info.tried;
            // Stored normalised and in lower case. The lookup below lowers its argument but does
            // not normalise it, so it expects a path already in that form.
            if (!rel.isEmpty())
                listed.insert(_norm_rel(rel).toLower());
        }
    PlanInputs inputs;
    inputs.engine_folder = ws.base_path;
    inputs.roster_code_page = roster.document()->code_page();
    // Holds its own copy of the set, because planning runs on the worker while the roster's models
    // belong to the window's thread.
    inputs.listed = [listed](const QString& rel) { return listed.contains(rel.toLower()); };
    inputs.stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));

    // Shared ownership keeps the state alive for as long as the worker, the timer or a dialog's
    // handler still holds it.
    auto state = std::make_shared<PlanState>();
    // A folder's listing reads only its definition files: quick, whatever its size.
    const qint64 size = folder ? 0 : QFileInfo(source).size();
    run_off_thread(
        context_.window, size, title(folder), t(QStringLiteral("archive_progress_reading"), {{QStringLiteral("archive"), file_name(source)}}), state,
        [state, source, folder, inputs] {
            // Called from the worker. Returning false makes the archive reader stop and mark its
            // listing as cancelled.
            const ArchiveProgress progress = [state](qint64 done, qint64 total) {
                state->done = done;
                state->total = total;
                return !state->cancel;
            };
            const ArchiveListing listing = folder ? read_folder_listing(source, {}, progress)
                                                  : read_archive_listing(source, {}, progress, inputs.roster_code_page);
            state->cancelled = listing.cancelled;
            // A cancelled listing is incomplete, so no plan is made from it; show_plan() tests
            // `cancelled` before it looks at the plan.
            if (!listing.cancelled)
                state->plan = plan_install(listing, inputs);
        },
        [this, source, state] { show_plan(source, state); });
}

void ArchiveInstaller::show_plan(const QString& source, std::shared_ptr<PlanState> state)
{
    // A cancel ends quietly, while a plan error is shown first. Both have to call end(), or later
    // installs would be turned away.
    if (state->cancelled) {
        end();
        return;
    }
    if (!state->plan.error.isEmpty()) {
        context_.dialogs.error(context_.window, title(state->plan.from_folder), state->plan.error);
        end();
        return;
    }
    auto* dialog = new InstallPlanDialog(context_.window, state->plan, file_name(source));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, source, state](int code) {
        if (code == QDialog::Accepted)
            run_install(source, state);
        else
            end();
    });
    // open() returns at once, so the install goes on from the handler above; busy_ stays set while
    // the dialog is up.
    dialog->open();
}

void ArchiveInstaller::run_install(const QString& source, std::shared_ptr<PlanState> state)
{
    // Read on the window's thread, so the worker gets a copy and does not touch the workspace.
    const QString engine = context_.workspace.base_path;
    const bool folder = state->plan.from_folder;
    // A folder's files are all copied; an archive's size is what is read.
    qint64 size = QFileInfo(source).size();
    if (folder) {
        size = 0;
        // Skipped items add nothing. Two chosen items of 3 MiB and 2 MiB make 5 MiB, which is
        // above the default threshold of 4 MiB, so the progress dialog appears.
        for (const PlanItem& item : state->plan.items)
            if (item.choice != PlanChoice::Skip)
                for (const PlannedFile& f : item.chosen().files)
                    size += f.size;
    }
    run_off_thread(
        context_.window, size, title(folder), t(QStringLiteral("archive_progress_installing"), {{QStringLiteral("archive"), file_name(source)}}), state,
        [state, source, folder, engine] {
            const InstallProgress progress = [state](qint64 done, qint64 total) {
                state->done = done;
                state->total = total;
                return !state->cancel;
            };
            state->result = folder ? install_plan_from_folder(source, state->plan, engine, progress)
                                   : install_plan(source, state->plan, engine, progress);
        },
        [this, state, folder] {
            const InstallResult& result = state->result;
            const QString title = this->title(folder);
            // Tested before `ok`, which is false after a cancel as well; otherwise a cancel would
            // bring up an error box with no message.
            if (result.cancelled) {
                end();
                return;
            }
            if (!result.ok) {
                context_.dialogs.error(context_.window, title, result.error);
                end();
                return;
            }
            // Each item becomes a row the way Add makes one.
            Roster& roster = *context_.workspace.roster;
            std::vector<QStringList> chars;
            std::vector<QStringList> stages;
            QStringList names;
            // Characters and stages go to different models with different columns, so they are
            // sorted into two lists: four cells for a character, two for a stage.
            for (const auto& [section, rel] : result.rows) {
                if (section == RosterSection::Characters) {
                    const QString name = roster.display_name_for_path(rel, QStringLiteral("char"));
                    chars.push_back({name, QStringLiteral("random"), QStringLiteral("1"), rel});
                } else {
                    stages.push_back({roster.display_name_for_path(rel, QStringLiteral("stage")), rel});
                }
            }
            // Names are taken from the items and not from the rows, because one item can add
            // several rows.
            for (const PlanItem& item : state->plan.items)
                if (item.choice != PlanChoice::Skip)
                    names << item.name;
            // One undoable step for the whole install.
            roster.edit(QStringLiteral("archive_install"), [&] {
                roster.char_model()->append_rows(std::move(chars));
                roster.stage_model()->append_rows(std::move(stages));
            });
            // With all items skipped there is nothing to announce, and the install ends without a
            // message.
            if (!names.isEmpty()) {
                emit context_.workspace.settings_changed();
                QString text = t(QStringLiteral("archive_installed"), {{QStringLiteral("names"), names.join(QStringLiteral(", "))}});
                if (!result.moved_aside.isEmpty()) {
                    QStringList aside;
                    for (const QString& rel : result.moved_aside)
                        aside << QDir::toNativeSeparators(rel);
                    text += QLatin1Char('\n') + t(QStringLiteral("archive_moved_aside"), {{QStringLiteral("paths"), aside.join(QStringLiteral(", "))}});
                }
                context_.dialogs.info(context_.window, title, text);
            }
            // Comes last, so that the roster already holds the new rows when finished() is
            // received.
            end();
        });
}

namespace {

// Archives and folders dropped on a table or the window go to the
// installer; row drags and other drops pass on.
class ArchiveDropFilter : public QObject {
public:
    ArchiveDropFilter(ArchiveInstaller* installer, QObject* parent)
        : QObject(parent)
        , installer_(installer)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // QDragEnterEvent and QDragMoveEvent derive from QDropEvent, so the cast holds for the
        // three types let through. QDragLeaveEvent does not, and must stay excluded.
        auto* drop = static_cast<QDropEvent*>(event);
        const QString source = dropped_source(drop->mimeData());
        if (source.isEmpty())
            return QObject::eventFilter(watched, event);
        // Copy, so that the program the files come from does not take the drop for a move and
        // remove them.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Put off until the event loop runs again, so that the drop is over before install() can
        // open a message box. Nothing happens if the installer is gone by then.
        if (type == QEvent::Drop)
            QTimer::singleShot(0, installer_, [installer = installer_, source] { installer->install(source); });
        // Handled here, so the watched widget does not also treat the files as a drop of its own.
        return true;
    }

private:
    static QString dropped_source(const QMimeData* mime)
    {
        if (!mime || !mime->hasUrls())
            return {};
        // The first local archive or folder is taken; others in the same drop are ignored.
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile() && (looks_like_archive(url.toLocalFile()) || is_folder(url.toLocalFile())))
                return url.toLocalFile();
        return {};
    }

    ArchiveInstaller* installer_;
};

} // namespace

ArchiveInstaller* attach_archive_install(const PageContext& context, QAbstractButton* button, QAbstractItemView* table)
{
    auto* installer = new ArchiveInstaller(context, button);
    QObject::connect(button, &QAbstractButton::clicked, installer, [installer] { installer->choose(); });
    table->setAcceptDrops(true);
    table->viewport()->setAcceptDrops(true);
    // An item view gets its drag events on the viewport, so the filter has to sit there and not on
    // the table itself.
    table->viewport()->installEventFilter(new ArchiveDropFilter(installer, table));
    return installer;
}

ArchiveInstaller* attach_window_drop(const PageContext& context, QWidget* window)
{
    auto* installer = new ArchiveInstaller(context, window);
    // A drop on a widget that takes no drops of its own reaches the window.
    window->setAcceptDrops(true);
    // The filter and the installer both have the window as parent, so they last as long as it
    // does.
    window->installEventFilter(new ArchiveDropFilter(installer, window));
    return installer;
}

} // namespace taviro
