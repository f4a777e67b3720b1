/*
 * Tells the user why a launch found no engine and passes an accepted offer to browse on to the
 * workspace. It changes no folder itself; that is left to whoever is connected to the signal.
 */
#include "app/page_context.h"

#include "app/engine_launch.h"
#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "i18n/translations.h"

#include <QDir>

namespace taviro {

void report_missing_engine(const PageContext& context)
{
    // The same word labels the button and fills the placeholder in the message, so the text names
    // the button as it is shown.
    const QString browse = t(QStringLiteral("browse"));
    const QString folder = context.workspace.base_path;
    // Without a folder there is none to name: the message says that none is set.
    const bool none_set = folder.isEmpty();
    const QString title = none_set ? t(QStringLiteral("first_start_title")) : t(QStringLiteral("exe_not_found"));
    const QString text = none_set ? t(QStringLiteral("no_engine_folder"), {{QStringLiteral("browse"), browse}})
                                  : t(QStringLiteral("exe_missing"), {{QStringLiteral("folder"), QDir::toNativeSeparators(folder)},
                                                                      {QStringLiteral("names"), engine_executable_names().join(QStringLiteral(", "))},
                                                                      {QStringLiteral("browse"), browse}});
    // Cancel emits nothing and leaves the workspace untouched.
    if (context.dialogs.offer(context.window, title, text, browse))
        emit context.workspace.browse_requested();
}

} // namespace taviro
