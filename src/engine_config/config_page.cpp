// The video settings page ("Taviro Config.ini") and the screenpack write into
// the engine's config files.
#include "app/taviro_configurator.h"

#include "app/palette.h"
#include "engine_config/engine_config_files.h"
#include "engine_config/video_settings.h"
#include "i18n/translations.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace taviro {

namespace {

// The option names and values are the engine's own and stay as they are.
QString config_title()
{
    return t(QStringLiteral("config_title"));
}

// Shows `text` in a read-only box. A value that is not offered (a width of
// 800 read from the engine's file) is shown as one extra entry after the
// offered ones, replacing the extra entry of an earlier Load.
void show_value(QComboBox* box, const VideoOption& option, const QString& text)
{
    // Blocks currentTextChanged while the list changes. Without it, removing the selected extra
    // entry would select another one, and the slot connected in build_config_ini_page would store
    // that passing choice in config_vars.
    const QSignalBlocker block(box);
    const int offered = static_cast<int>(option.values.size());
    // Offered entries fill indexes 0 to offered - 1, so what lies beyond them came from an earlier
    // call. GameWidth offers six widths: a leftover 800 sits at index 6 and is dropped here.
    while (box->count() > offered)
        box->removeItem(box->count() - 1);
    // The index also fits the box, which was filled from option.values in the same order. The
    // match is exact, so a text that differs in case counts as not offered.
    int index = option.values.indexOf(text);
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

} // namespace

// Builds one row of caption and drop-down per entry of VIDEO_OPTIONS and registers the page in
// pages. The heading and the buttons get no text here: relabel_config_page finds them through w
// and sets it, so it has to run after this.
void TaviroConfigurator::build_config_ini_page()
{
    auto* page = new QFrame(content);
    page->setObjectName(QStringLiteral("page_Config"));
    page->setStyleSheet(QStringLiteral("#page_Config { background: #e8e8e8; }"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    auto* heading = new QLabel(page);
    heading->setObjectName(QStringLiteral("cfg_heading"));
    heading->setStyleSheet(QStringLiteral("color: #1a1a1a; ") + font_css(13, true));
    layout->addWidget(heading);
    w.insert(QStringLiteral("cfg_heading"), heading);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Emptied first, so a repeated build leaves no entry behind that points to a box of the
    // earlier page.
    config_vars.clear();
    config_combos.clear();
    int row = 0;
    for (const VideoOption& option : VIDEO_OPTIONS()) {
        auto* caption = new QLabel(option.name, page);
        caption->setStyleSheet(QStringLiteral("color: #222; ") + font_css(10));
        auto* box = new QComboBox(page);
        box->setObjectName(QStringLiteral("cfg_") + option.name);
        box->setAccessibleName(option.name);
        box->setEditable(false);
        // The width follows from 18 characters and not from the entries, so a long value read from
        // a file does not widen the box.
        box->setMinimumContentsLength(18);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->addItems(option.values);
        show_value(box, option, option.initial);
        caption->setBuddy(box);
        // show_value emits no signal and the slot is not connected yet, so the starting value is
        // stored by hand.
        config_vars.insert(option.name, option.initial);
        config_combos[option.name] = box;
        const QString name = option.name;
        // Carries the user's choice into config_vars, from which save_config_ini takes it. The
        // lambda owns a copy of the name because it outlives this pass of the loop.
        connect(box, &QComboBox::currentTextChanged, this, [this, name](const QString& text) { config_vars[name] = text; });
        grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(box, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto* load = new QPushButton(page);
    load->setObjectName(QStringLiteral("cfg_load"));
    load->setStyleSheet(QStringLiteral("QPushButton { background: #555555; color: white; border: 0; padding: 6px 14px; } QPushButton:hover { background: #666666; }"));
    auto* save = new QPushButton(page);
    save->setObjectName(QStringLiteral("cfg_save"));
    save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 6px 14px; } QPushButton:hover { background: #4a8be5; }")
                            .arg(QLatin1String(ACCENT)));
    for (QPushButton* b : {load, save}) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(load, &QPushButton::clicked, this, [this] { load_config_ini(); });
    connect(save, &QPushButton::clicked, this, [this] { save_config_ini(); });
    w.insert(QStringLiteral("cfg_load"), load);
    w.insert(QStringLiteral("cfg_save"), save);

    pages.insert(QStringLiteral("Taviro Config.ini"), page);
}

// Sets the translated texts. A widget that is not in w is passed over, so a call before the page
// is built does nothing. The option captions are left out because they are the engine's own names.
void TaviroConfigurator::relabel_config_page()
{
    if (auto* b = qobject_cast<QPushButton*>(w.value(QStringLiteral("cfg_load"))))
        b->setText(t(QStringLiteral("cfg_load")));
    if (auto* b = qobject_cast<QPushButton*>(w.value(QStringLiteral("cfg_save"))))
        b->setText(t(QStringLiteral("cfg_save")));
    if (auto* heading = qobject_cast<QLabel*>(w.value(QStringLiteral("cfg_heading"))))
        heading->setText(t(QStringLiteral("cfg_heading")));
}

// Brings the values of both files into config_vars and then into the drop-downs. An option that
// neither file names keeps the value it had on the page.
void TaviroConfigurator::load_config_ini()
{
    if (ws->base_path.isEmpty()) {
        dialogs.warning(root, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    const ConfigPaths paths = _config_paths(ws->base_path);
    if (!QFileInfo(paths.ini_file).isFile() && !QFileInfo(paths.json_file).isFile()) {
        dialogs.info(root, config_title(), t(QStringLiteral("no_config")));
        return;
    }
    apply_loaded_config(_read_flat_config_dict(paths), config_vars);
    // The boxes are filled from config_vars, which must be up to date by now because show_value
    // does not report back. The null test covers an option for which no box was made.
    for (const VideoOption& option : VIDEO_OPTIONS())
        if (QComboBox* box = config_combos[option.name])
            show_value(box, option, config_vars.value(option.name));
    dialogs.info(root, config_title(), t(QStringLiteral("config_loaded")));
}

void TaviroConfigurator::save_config_ini()
{
    if (ws->base_path.isEmpty()) {
        dialogs.warning(root, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    if (!QFileInfo(ws->base_path).isDir()) {
        dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return;
    }
    const ConfigPaths paths = _config_paths(ws->base_path);
    QString reason;
    if (!make_folder(paths.save_folder, &reason)) {
        dialogs.error(root, t(QStringLiteral("error")), reason);
        return;
    }
    // video_entries turns the words of the drop-downs into file values, such as Yes into 1;
    // config_vars itself keeps the words.
    const VideoWriteResult result = write_video_files(paths, video_entries(config_vars));
    if (!result.ini_written) {
        dialogs.error(root, t(QStringLiteral("error")), t(QStringLiteral("cfg_ini_failed")) + QLatin1Char('\n') + result.ini_error);
        return;
    }
    QString saved_to = t(QStringLiteral("config_saved")) + QStringLiteral(":\n") + QDir::toNativeSeparators(paths.ini_file);
    if (result.json == VideoWriteResult::Json::Written)
        saved_to += QLatin1Char('\n') + QDir::toNativeSeparators(paths.json_file);
    // The INI file has been written by now, so even the failure messages list it through saved_to.
    // The default branch is full success, since write_video_files leaves NotTried behind only when
    // ini_written is false.
    switch (result.json) {
    case VideoWriteResult::Json::WriteFailed:
        dialogs.error(root, t(QStringLiteral("error")),
                      t(QStringLiteral("cfg_json_failed")) + QLatin1Char('\n') + result.json_error + QStringLiteral("\n\n") + saved_to);
        break;
    case VideoWriteResult::Json::Unreadable:
    case VideoWriteResult::Json::Unparsable:
        dialogs.warning(root, config_title(),
                        t(QStringLiteral("cfg_json_unreadable")) + QLatin1Char('\n') + result.json_error
                            + QStringLiteral("\n\n") + saved_to);
        break;
    default:
        dialogs.info(root, config_title(), saved_to);
        break;
    }
}

// Passes the chosen screenpack and lifebar to write_motif_files. Without an engine folder it
// reports success and leaves error untouched.
bool TaviroConfigurator::write_engine_motif(QString* error)
{
    if (ws->base_path.isEmpty())
        return true;
    // Writing save/ into a vanished engine folder would create it again.
    if (!QFileInfo(ws->base_path).isDir()) {
        if (error)
            *error = t(QStringLiteral("invalid_folder"));
        return false;
    }
    QString motif;
    // An active path that is empty counts as not set and gives way to the default. If neither is
    // set, motif stays empty and write_motif_files leaves the Motif keys alone.
    if (ws->active_motif_path && !ws->active_motif_path->isEmpty())
        motif = *ws->active_motif_path;
    else if (ws->default_motif_path)
        motif = *ws->default_motif_path;
    return write_motif_files(_config_paths(ws->base_path), motif, ws->lifebar_path, error);
}

} // namespace taviro
