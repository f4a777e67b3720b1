// The music box of the Quick Versus page: its list of sound files, the
// chosen stage's own music and the Browse dialog. The choice stays on the
// page; the launch passes no music option.
#include "versus/quick_versus_page.h"

#include "app/message_dialogs.h"
#include "app/workspace.h"
#include "catalogue/stage_choice.h"
#include "common/file_paths.h"
#include "i18n/translations.h"
#include "versus/music_selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace taviro {

// The taviro:: prefix is needed: inside the class, the member of the same name hides the free
// function, so an unqualified call would look up this method and not compile with these arguments.
QStringList QuickVersusPage::list_sound_files(const TreeListing* tree) const
{
    return taviro::list_sound_files(context_.workspace.base_path, tree);
}

// Rebuilds the list from disk with the default entry first. The current text survives only if
// prefer_default is false and the fresh list holds exactly that text; a browsed file outside the
// engine folder therefore gives way to the default entry.
void QuickVersusPage::refresh_music_list(bool prefer_default, const TreeListing* tree)
{
    const QStringList entries = QStringList{default_music_entry()} + list_sound_files(tree);
    // Read before clear(), which would empty the box and lose the text to restore.
    const QString noted = music_combo_->currentText().trimmed();
    const QSignalBlocker block(music_combo_);
    music_combo_->clear();
    music_combo_->addItems(entries);
    const bool keep = !prefer_default && !noted.isEmpty() && entries.contains(noted);
    music_combo_->setEditText(keep ? noted : default_music_entry());
}

// Gives an empty text without an engine folder, without a stage path behind the choice, or when
// the stage's file names no music. Callers treat these three cases alike.
QString QuickVersusPage::parse_stage_music(const QString& stage_text) const
{
    if (context_.workspace.base_path.isEmpty())
        return {};
    const QString rel = stage_path_from_choice(stage_text);
    if (rel.isEmpty())
        return {};
    return stage_music_from_file(context_.workspace.abs_from_rel(rel));
}

void QuickVersusPage::on_stage_selected_for_music()
{
    // An explicit choice (a file, a browsed file or an earlier stage's music) stays.
    if (!is_default_music_text(music_combo_->currentText().trimmed()))
        return;
    const QString music = parse_stage_music(stage_var().trimmed());
    refresh_music_list(false);
    if (music.isEmpty()) {
        music_combo_->setEditText(default_music_entry());
        return;
    }
    const QString entry = stage_music_entry(music);
    const QSignalBlocker block(music_combo_);
    // Position 1 leaves the default entry at index 0, where relabel() expects to rename it.
    if (music_combo_->findText(entry, Qt::MatchExactly) < 0)
        music_combo_->insertItem(1, entry);
    music_combo_->setEditText(entry);
}

void QuickVersusPage::browse_music()
{
    const QString base = context_.workspace.base_path;
    const QString sound = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("sound"));
    // The dialog opens in the sound folder if there is one, otherwise in the engine folder.
    const QString start = !sound.isEmpty() && QFileInfo(sound).isDir() ? sound : base;
    const QString file = context_.dialogs.open_file(context_.window, t(QStringLiteral("select_music")), start,
                                                    t(QStringLiteral("filter_audio"))
                                                        + QStringLiteral(" (*.mp3 *.ogg *.wav *.MP3 *.OGG *.WAV);;MP3 (*.mp3);;OGG (*.ogg);;"
                                                                         "WAV (*.wav);;")
                                                        + t(QStringLiteral("filter_all")) + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    // An empty result sends the file down the absolute path branch, so music from elsewhere can be
    // picked too.
    QString entry = relative_inside(base, file);
    if (entry.isEmpty())
        entry = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const QSignalBlocker block(music_combo_);
    if (music_combo_->findText(entry, Qt::MatchExactly) < 0)
        music_combo_->addItem(entry);
    music_combo_->setEditText(entry);
}

std::optional<QString> QuickVersusPage::resolve_music_for_launch() const
{
    // The stage lookup is passed as a function so that its file is read at launch, and only when
    // the music text calls for the stage's own music.
    return music_for_launch(music_chk_->isChecked(), music_var(), [this] { return parse_stage_music(stage_var().trimmed()); });
}

} // namespace taviro
