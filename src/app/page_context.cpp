#include "app/page_context.h"

#include "app/engine_launch.h"
#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "i18n/translations.h"

#include <QDir>

namespace taviro {

void report_missing_engine(const PageContext& context)
{
    const QString folder = QDir::toNativeSeparators(context.workspace.base_path);
    const QString text = t(QStringLiteral("exe_missing"), {{QStringLiteral("folder"), folder},
                                                            {QStringLiteral("names"), engine_executable_names().join(QStringLiteral(", "))},
                                                            {QStringLiteral("browse"), t(QStringLiteral("browse"))}});
    if (context.dialogs.question(context.window, t(QStringLiteral("exe_not_found")), text))
        emit context.workspace.browse_requested();
}

} // namespace taviro
