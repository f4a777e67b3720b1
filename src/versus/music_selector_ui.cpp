// The music box of the Quick Versus page: its list of sound files, the
// chosen stage's own music and the Browse dialog. The choice stays on the
// page; the launch passes no music option.
#include "app/taviro_configurator.h"

#include "catalogue/stage_choice.h"
#include "common/file_paths.h"
#include "i18n/translations.h"
#include "versus/music_selector.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

namespace taviro {

namespace {

QString default_entry() { return default_music_entry(); }

bool is_default_choice(const QString& text)
{
    return is_default_music_text(text);
}

} // namespace

QStringList TaviroConfigurator::list_sound_files(const TreeListing* tree) const
{
    return taviro::list_sound_files(ws->base_path, tree);
}

void TaviroConfigurator::refresh_music_list(bool prefer_default, const TreeListing* tree)
{
    if (!music_combo)
        return;
    const QStringList entries = QStringList{default_entry()} + list_sound_files(tree);
    const QString noted = music_combo->currentText().trimmed();
    const QSignalBlocker block(music_combo);
    music_combo->clear();
    music_combo->addItems(entries);
    const bool keep = !prefer_default && !noted.isEmpty() && entries.contains(noted);
    music_combo->setEditText(keep ? noted : default_entry());
}

QString TaviroConfigurator::parse_stage_music(const QString& stage_text) const
{
    if (ws->base_path.isEmpty())
        return {};
    const QString rel = stage_path_from_choice(stage_text);
    if (rel.isEmpty())
        return {};
    return stage_music_from_file(ws->abs_from_rel(rel));
}

void TaviroConfigurator::on_stage_selected_for_music()
{
    if (!music_combo)
        return;
    // An explicit choice (a file, a browsed file or an earlier stage's music) stays.
    if (!is_default_choice(music_combo->currentText().trimmed()))
        return;
    const QString music = parse_stage_music(stage_var().trimmed());
    refresh_music_list(false);
    if (music.isEmpty()) {
        music_combo->setEditText(default_entry());
        return;
    }
    const QString entry = stage_music_entry(music);
    const QSignalBlocker block(music_combo);
    if (music_combo->findText(entry, Qt::MatchExactly) < 0)
        music_combo->insertItem(1, entry);
    music_combo->setEditText(entry);
}

void TaviroConfigurator::browse_music()
{
    if (!music_combo)
        return;
    const QString sound = ws->base_path.isEmpty() ? QString() : QDir(ws->base_path).filePath(QStringLiteral("sound"));
    const QString start = !sound.isEmpty() && QFileInfo(sound).isDir() ? sound : ws->base_path;
    const QString file = dialogs.open_file(root, t(QStringLiteral("select_music")), start,
                                           t(QStringLiteral("filter_audio"))
                                               + QStringLiteral(" (*.mp3 *.ogg *.wav *.MP3 *.OGG *.WAV);;MP3 (*.mp3);;OGG (*.ogg);;"
                                                                "WAV (*.wav);;")
                                               + t(QStringLiteral("filter_all")) + QStringLiteral(" (*.*)"));
    if (file.isEmpty())
        return;
    QString entry = relative_inside(ws->base_path, file);
    if (entry.isEmpty())
        entry = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const QSignalBlocker block(music_combo);
    if (music_combo->findText(entry, Qt::MatchExactly) < 0)
        music_combo->addItem(entry);
    music_combo->setEditText(entry);
}

std::optional<QString> TaviroConfigurator::resolve_music_for_launch() const
{
    return music_for_launch(music_chk && music_chk->isChecked(), music_var(),
                            [this] { return parse_stage_music(stage_var().trimmed()); });
}

} // namespace taviro
