// The top bar's Save, the guard that keeps unsaved roster edits from being
// thrown away (closing the window, Load All, another engine folder), and the
// message for a missing engine executable.
#include "app/taviro_configurator.h"

#include "app/engine_launch.h"
#include "engine_config/engine_motif.h"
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
        if (event->type() == QEvent::Close && !app_.settle_unsaved_roster(false)) {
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
    if (ws->base_path.isEmpty()) {
        // Nothing of the engine's can be written yet, and the settings file
        // is written whenever one of its values changes.
        dialogs.info(root, t(QStringLiteral("save")),
                     t(QStringLiteral("nothing_to_save"), {{QStringLiteral("browse"), t(QStringLiteral("browse"))}}));
        return !ws->roster->roster_modified();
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
    QString roster_note;
    if (!ws->roster->save_roster(&reason, &roster_note))
        failures << reason;
    if (!failures.isEmpty()) {
        dialogs.error(root, t(QStringLiteral("error")), failures.join(QLatin1Char('\n')));
        return false;
    }
    dialogs.info(root, t(QStringLiteral("save")), roster_note.isEmpty() ? t(QStringLiteral("saved")) : roster_note);
    return !ws->roster->roster_modified();
}

bool TaviroConfigurator::settle_unsaved_roster(bool forget_on_discard)
{
    if (!ws->roster->roster_modified())
        return true;
    switch (dialogs.ask_save(root, t(QStringLiteral("unsaved_title")), t(QStringLiteral("unsaved_roster")))) {
    case SaveChoice::Save:
        // A failed or declined write keeps the edits and stops the action.
        return save_all();
    case SaveChoice::Discard:
        if (forget_on_discard)
            ws->roster->forget_roster();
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
