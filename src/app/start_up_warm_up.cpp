#include "app/start_up_warm_up.h"

#include "common/thread_priority.h"
#include "i18n/translations.h"

#include <system_error>

#ifdef TAVIRO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace taviro {

void warm_up_start_up()
{
#ifdef TAVIRO_HAVE_FONTCONFIG
    // Reading the font configuration (its XML files and the font caches) is
    // the costliest step of Qt's font database set-up, and the same for every
    // program. fontconfig keeps the configuration it loaded, so Qt's own
    // FcInit later finds it done. Safe from any thread.
    FcInit();
#endif
    TRANSLATIONS();
}

StartUpWarmUp::StartUpWarmUp()
{
    try {
        thread_ = std::thread([] {
            // Qt's own start-up needs the display server, which may share the
            // second core: it goes first.
            lower_this_thread_priority(Lowered::Fully);
            warm_up_start_up();
        });
    } catch (const std::system_error&) {
        // No thread: each piece is done where it is first needed.
    }
}

StartUpWarmUp::~StartUpWarmUp()
{
    finish();
}

void StartUpWarmUp::finish()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace taviro
