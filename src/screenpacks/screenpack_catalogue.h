#pragma once
// Finding screenpacks (system.def files) in the engine folder, the lifebar
// beside a screenpack, its preview image, and the sizes previews are drawn at.

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace taviro {

class TreeListing;

// Every system.def below the engine folder as a (folder name, relative path)
// row: the files under `data` first, then the others, each in the order of
// the walk. Paths whose normalised form is in `known` are skipped; the new
// ones are added to it. The folder is walked once, or not at all when `tree`
// (a listing of it taken just before) is given.
std::vector<QStringList> search_screenpacks(const QString& engine_folder, QSet<QString>& known,
                                            const TreeListing* tree = nullptr);

// The name of the folder holding a file, from its path text
// ("data/demo_sp/system.def" -> "demo_sp"; "system.def" -> "").
QString holder_folder_name(const QString& path);
// "name  (path)", the text of the Current and Default rows.
QString motif_text(const QString& name, const QString& path);

// The screenpack's "fight.def" (else "Fight.def") relative to the engine
// folder, or empty when neither exists or the file lies outside the folder.
QString lifebar_beside(const QString& engine_folder, const QString& screenpack_path);

// The preview image in a screenpack's folder: the first existing file of
// preview.png, logo.png, Preview.png, preview.jpg, Preview.jpg, or empty.
QString find_preview_image(const QString& folder);

// Thumbnail size inside the preview box (176 x 126): never enlarged,
// proportions kept, each side rounded and at least 1.
QSize thumbnail_size(QSize image);
// Enlarged-view size (up to 960 x 720): the scale is applied and each side
// truncated toward zero, at least 1. Never enlarged.
QSize enlarged_size(QSize image);

} // namespace taviro
