// The top bar's Save, and the guard that keeps unsaved roster and video
// settings edits from being thrown away (closing the window, Load All,
// another engine folder).
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "engine_config/engine_motif.h"
#include "engine_config/video_settings_page.h"
#include "catalogue/roster_document.h"
#include "i18n/translations.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace taviro {

namespace {

// Asks before the main window closes on unsaved roster edits.
class CloseGuard : public QObject {
public:
    CloseGuard(TaviroConfigurator& app, QObject* parent)
        : QObject(parent)
        , app_(app)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the main window only.
        if (event->type() == QEvent::Close && !app_.settle_unsaved_edits(false)) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TaviroConfigurator& app_;
};

} // namespace

bool TaviroConfigurator::save_all()
{
    // Nothing is written from a half-read engine folder (Save rests meanwhile).
    if (ws->reading())
        return false;
    if (ws->base_path.isEmpty()) {
        // Nothing of the engine's can be written yet, and the settings file
        // is written whenever one of its values changes.
        dialogs.info(root, t(QStringLiteral("save")),
                     t(QStringLiteral("nothing_to_save"), {{QStringLiteral("browse"), t(QStringLiteral("browse"))}}));
        return !has_unsaved_edits();
    }
    // A vanished engine folder is not created again (nor its save/ folder).
    if (!QFileInfo(ws->base_path).isDir()) {
        dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return false;
    }
    // Every write runs; any failure is reported instead of a false success.
    QStringList failures;
    QString reason;
    if (!save_settings(&reason))
        failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(settings_file), reason);
    reason.clear();
    if (!write_engine_motif(*ws, &reason))
        failures << reason;
    reason.clear();
    // Only edited video settings are written: without an edit the files stay as they are.
    if (video_page_ && !video_page_->save_if_edited(&reason))
        failures << reason;
    reason.clear();
    QString roster_note;
    if (!ws->roster->save_roster(&reason, &roster_note))
        failures << reason;
    if (!failures.isEmpty()) {
        dialogs.error(root, t(QStringLiteral("error")), failures.join(QLatin1Char('\n')));
        return false;
    }
    dialogs.info(root, t(QStringLiteral("save")), roster_note.isEmpty() ? t(QStringLiteral("saved")) : roster_note);
    return !has_unsaved_edits();
}

bool TaviroConfigurator::has_unsaved_edits() const
{
    return ws->roster->roster_modified() || (video_page_ && video_page_->has_unsaved_edits());
}

bool TaviroConfigurator::settle_unsaved_edits(bool forget_on_discard)
{
    const bool roster = ws->roster->roster_modified();
    const bool video = video_page_ && video_page_->has_unsaved_edits();
    if (!roster && !video)
        return true;
    const QString what = roster && video ? QStringLiteral("unsaved_roster_video") : roster ? QStringLiteral("unsaved_roster") : QStringLiteral("unsaved_video");
    switch (dialogs.ask_save(root, t(QStringLiteral("unsaved_title")), t(what))) {
    case SaveChoice::Save:
        // A failed or declined write keeps the edits and stops the action.
        return save_all();
    case SaveChoice::Discard:
        if (forget_on_discard && roster)
            ws->roster->forget_roster();
        if (forget_on_discard && video)
            video_page_->read_engine_config();
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void TaviroConfigurator::watch_unsaved_changes()
{
    connect(ws->roster->document(), &RosterDocument::modified_changed, this, [this] { update_title(); });
    root->installEventFilter(new CloseGuard(*this, this));
}


} // namespace taviro
