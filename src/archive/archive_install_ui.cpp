#include "archive/archive_install_ui.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "archive/archive_install.h"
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
#include <QProgressDialog>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace taviro {

// What the threads and the window share while one archive is installed.
struct PlanState {
    InstallPlan plan;
    InstallResult result;
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancel{false};
    bool cancelled = false;
};

namespace {

// Runs `work` on a thread of its own, with a progress dialog for a large
// archive; `then` runs on the window's thread when the work is over.
void run_off_thread(QWidget* window, qint64 archive_size, const QString& label, const std::shared_ptr<PlanState>& state,
                    std::function<void()> work, std::function<void()> then)
{
    state->done = 0;
    state->total = 0;
    state->cancel = false;
    QProgressDialog* progress = nullptr;
    QTimer* timer = nullptr;
    if (archive_size > ArchiveInstaller::progress_threshold) {
        progress = new QProgressDialog(window);
        progress->setObjectName(QStringLiteral("archive_progress"));
        progress->setWindowTitle(t(QStringLiteral("archive_install_title")));
        progress->setLabelText(label);
        progress->setCancelButtonText(t(QStringLiteral("box_cancel")));
        progress->setRange(0, 1000);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setWindowModality(Qt::WindowModal);
        QObject::connect(progress, &QProgressDialog::canceled, progress, [state] { state->cancel = true; });
        progress->show();
        timer = new QTimer(progress);
        QObject::connect(timer, &QTimer::timeout, progress, [progress, state] {
            const qint64 total = state->total;
            if (total > 0)
                progress->setValue(int(std::min<qint64>(1000, state->done * 1000 / total)));
        });
        timer->start(100);
    }
    QThread* thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, window, [thread, progress, then = std::move(then)] {
        thread->deleteLater();
        if (progress) {
            progress->close();
            progress->deleteLater();
        }
        then();
    });
    thread->start();
}

QString file_name(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QStringList archive_patterns()
{
    return {QStringLiteral("*.zip"), QStringLiteral("*.7z"), QStringLiteral("*.rar"), QStringLiteral("*.tar"),
            QStringLiteral("*.tar.gz"), QStringLiteral("*.tgz"), QStringLiteral("*.tar.bz2"), QStringLiteral("*.tar.xz")};
}

bool looks_like_archive(const QString& path)
{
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
    if (!archive.isEmpty())
        install(archive);
}

void ArchiveInstaller::end()
{
    busy_ = false;
    emit finished();
}

void ArchiveInstaller::install(const QString& archive)
{
    Workspace& ws = context_.workspace;
    if (busy_)
        return;
    if (ws.base_path.isEmpty() || !QFileInfo(ws.base_path).isDir()) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("archive_install_title")), t(QStringLiteral("archive_no_engine")));
        emit finished();
        return;
    }
    busy_ = true;
    // Definition files the roster lists: found, or where the engine would look.
    QSet<QString> listed;
    Roster& roster = *ws.roster;
    for (RosterTableModel* model : {roster.char_model(), roster.stage_model()})
        for (int r = 0; r < model->rowCount(); ++r) {
            const RosterRowInfo& info = model->info(r);
            const QString rel = !info.file_rel.isEmpty() ? info.file_rel : info.tried;
            if (!rel.isEmpty())
                listed.insert(_norm_rel(rel).toLower());
        }
    PlanInputs inputs;
    inputs.engine_folder = ws.base_path;
    inputs.roster_code_page = roster.document()->code_page();
    inputs.listed = [listed](const QString& rel) { return listed.contains(rel.toLower()); };
    inputs.stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));

    auto state = std::make_shared<PlanState>();
    const qint64 size = QFileInfo(archive).size();
    run_off_thread(
        context_.window, size, t(QStringLiteral("archive_progress_reading"), {{QStringLiteral("archive"), file_name(archive)}}), state,
        [state, archive, inputs] {
            const ArchiveListing listing = read_archive_listing(archive, {}, [state](qint64 done, qint64 total) {
                state->done = done;
                state->total = total;
                return !state->cancel;
            }, inputs.roster_code_page);
            state->cancelled = listing.cancelled;
            if (!listing.cancelled)
                state->plan = plan_install(listing, inputs);
        },
        [this, archive, state] { show_plan(archive, state); });
}

void ArchiveInstaller::show_plan(const QString& archive, std::shared_ptr<PlanState> state)
{
    if (state->cancelled) {
        end();
        return;
    }
    if (!state->plan.error.isEmpty()) {
        context_.dialogs.error(context_.window, t(QStringLiteral("archive_install_title")), state->plan.error);
        end();
        return;
    }
    auto* dialog = new InstallPlanDialog(context_.window, state->plan, file_name(archive));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, archive, state](int code) {
        if (code == QDialog::Accepted)
            run_install(archive, state);
        else
            end();
    });
    dialog->open();
}

void ArchiveInstaller::run_install(const QString& archive, std::shared_ptr<PlanState> state)
{
    const QString engine = context_.workspace.base_path;
    run_off_thread(
        context_.window, QFileInfo(archive).size(),
        t(QStringLiteral("archive_progress_installing"), {{QStringLiteral("archive"), file_name(archive)}}), state,
        [state, archive, engine] {
            state->result = install_plan(archive, state->plan, engine, [state](qint64 done, qint64 total) {
                state->done = done;
                state->total = total;
                return !state->cancel;
            });
        },
        [this, state] {
            const InstallResult& result = state->result;
            const QString title = t(QStringLiteral("archive_install_title"));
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
            for (const auto& [section, rel] : result.rows) {
                if (section == RosterSection::Characters) {
                    const QString name = roster.display_name_for_path(rel, QStringLiteral("char"));
                    chars.push_back({name, QStringLiteral("random"), QStringLiteral("1"), rel});
                } else {
                    stages.push_back({roster.display_name_for_path(rel, QStringLiteral("stage")), rel});
                }
            }
            for (const PlanItem& item : state->plan.items)
                if (item.choice != PlanChoice::Skip)
                    names << item.name;
            // One undoable step for the whole install.
            roster.edit(QStringLiteral("archive_install"), [&] {
                roster.char_model()->append_rows(std::move(chars));
                roster.stage_model()->append_rows(std::move(stages));
            });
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
            end();
        });
}

namespace {

// Archives dropped on a table go to the installer; row drags pass on.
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
        auto* drop = static_cast<QDropEvent*>(event);
        const QString archive = dropped_archive(drop->mimeData());
        if (archive.isEmpty())
            return QObject::eventFilter(watched, event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (type == QEvent::Drop)
            QTimer::singleShot(0, installer_, [installer = installer_, archive] { installer->install(archive); });
        return true;
    }

private:
    static QString dropped_archive(const QMimeData* mime)
    {
        if (!mime || !mime->hasUrls())
            return {};
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile() && looks_like_archive(url.toLocalFile()))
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
    table->viewport()->installEventFilter(new ArchiveDropFilter(installer, table));
    return installer;
}

} // namespace taviro
