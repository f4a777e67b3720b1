/*
 * Chooses a roster's code page by trying the candidates on the parsed document and counting how
 * many non-ASCII paths the resolver then finds as files. The detector's answer sets the count to
 * beat. UTF-8 and UTF-16 rosters return before anything is resolved.
 */
#include "roster_code_page_guess.h"

#include "catalogue/roster_document.h"
#include "catalogue/roster_resolver.h"
#include "common/code_page_conversion.h"
#include "common/text_encoding.h"

#include <algorithm>

namespace taviro {

namespace {

bool has_high_bytes(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

// Entries with non-ASCII text that resolve to a file (ASCII ones resolve the
// same in every code page).
int resolved_entries(const RosterDocument& doc, RosterResolver& resolver)
{
    int n = 0;
    for (const RosterSection section : {RosterSection::Characters, RosterSection::Stages}) {
        for (int e = 0; e < doc.count(section); ++e) {
            const QString path = doc.path(section, e);
            if (!has_high_bytes(path))
                continue;
            const EntryResolution r = section == RosterSection::Characters ? resolver.character(path) : resolver.stage(path);
            // The comparison adds 1 for a file and 0 for any other kind.
            n += r.kind == EntryKind::File;
        }
    }
    return n;
}

} // namespace

bool roster_code_page_needs_listing(const RosterDocument& document)
{
    return !document.is_utf16() && document.detected_code_page() != QLatin1String(UTF8_NAME);
}

QString roster_code_page_by_listing(const QByteArray& bytes, RosterResolver& resolver)
{
    RosterDocument doc;
    doc.load(bytes);
    const QString detected = doc.detected_code_page();
    if (!roster_code_page_needs_listing(doc))
        return detected;
    QString best = detected;
    int best_count = resolved_entries(doc, resolver);
    for (const QString& candidate : legacy_code_page_names()) {
        // A candidate in which some read bytes would not round-trip is passed over, which also
        // means set_code_page below is not refused.
        if (candidate == detected || !doc.code_page_refusal(candidate).isEmpty())
            continue;
        doc.set_code_page(candidate);
        const int n = resolved_entries(doc, resolver);
        // Strictly more is required: on a tie, including 0 against 0, the detected code page
        // stays, and among equal candidates the earlier one wins.
        if (n > best_count) {
            best = candidate;
            best_count = n;
        }
    }
    return best;
}

} // namespace taviro
