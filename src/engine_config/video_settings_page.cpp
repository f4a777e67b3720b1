// The video settings page: builds its boxes, reads the engine's values into
// them, saves them back and tells the program about edits not yet saved.
#include "engine_config/video_settings_page.h"

#include "app/message_dialogs.h"
#include "app/palette.h"
#include "app/workspace.h"
#include "engine_config/engine_config_files.h"
#include "engine_config/video_settings.h"
#include "i18n/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace taviro {

namespace {

// The option names and values are the engine's own and stay as they are.
QString config_title()
{
    // Looked up on each call, so a message box opened after a language switch gets its title in
    // the new language.
    return t(QStringLiteral("config_title"));
}

// The yes/no words of the engine's options are shown in the player's
// language; each entry keeps the engine's word as its data, and only the data
// is compared and written. Every other value is shown as the engine has it.
QString shown_value(const QString& value)
{
    // The table is built once and holds translation keys, not translated words. The words
    // themselves come from t() on each call, which is what lets relabel() follow a language
    // switch.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("Yes"), QStringLiteral("value_yes")},
        {QStringLiteral("No"), QStringLiteral("value_no")},
        {QStringLiteral("Enabled"), QStringLiteral("value_enabled")},
        {QStringLiteral("Disabled"), QStringLiteral("value_disabled")},
    };
    const auto key = keys.constFind(value);
    return key == keys.constEnd() ? value : t(*key);
}

// Shows `value` in a read-only box. A value that is not offered (a width of
// 800 read from the engine's file) is shown as one extra entry after the
// offered ones, replacing the extra entry of an earlier Load.
void show_value(QComboBox* box, const VideoOption& option, const QString& value)
{
    // Changing the entries or the index would emit currentIndexChanged, and option_picked would
    // then treat a value set by the program as one the user picked.
    const QSignalBlocker block(box);
    const int offered = static_cast<int>(option.values.size());
    // Removing from the end leaves the offered entries at their places. With 5 offered values and
    // an extra one at index 5, the count drops from 6 to 5, and a new extra entry gets index 5
    // again.
    while (box->count() > offered)
        box->removeItem(box->count() - 1);
    // An index in option.values serves as an index in the box, because build() adds one entry per
    // offered value in the same order. Keep the two orders equal.
    int index = option.values.indexOf(value);
    if (index < 0) {
        box->addItem(value, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// Gives a fresh set with one entry per option. Reads start from it, so an option that neither file
// has still gets a value.
QHash<QString, QString> initial_values()
{
    QHash<QString, QString> values;
    for (const VideoOption& option : VIDEO_OPTIONS())
        values.insert(option.name, option.initial);
    return values;
}

} // namespace

// The order matters: build() creates the widgets that relabel() writes to and fills config_vars_,
// which update_match_window() reads. No engine file is read here, so the page holds the built-in
// values until read_engine_config() or a Load.
VideoSettingsPage::VideoSettingsPage(const PageContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    build();
    relabel();
    update_match_window();
}

void VideoSettingsPage::build()
{
    auto* page = this;
    setObjectName(QStringLiteral("page_Config"));
    // Without this attribute a QWidget subclass does not paint the background given in its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#page_Config { background: #e8e8e8; }"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);

    auto* heading = heading_ = new QLabel(page);
    heading->setObjectName(QStringLiteral("cfg_heading"));
    heading->setStyleSheet(QStringLiteral("color: #1a1a1a; ") + font_css(13, true));
    layout->addWidget(heading);

    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    // Both sets start equal, so a new page has no unsaved edits.
    config_vars_ = saved_vars_ = initial_values();
    combos_.clear();
    int row = 0;
    for (const VideoOption& option : VIDEO_OPTIONS()) {
        auto* caption = new QLabel(option.name, page);
        caption->setStyleSheet(QStringLiteral("color: #222; ") + font_css(10));
        auto* box = new QComboBox(page);
        box->setObjectName(QStringLiteral("cfg_") + option.name);
        box->setAccessibleName(option.name);
        box->setEditable(false);
        box->setMinimumContentsLength(18);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (const QString& value : option.values)
            box->addItem(shown_value(value), value);
        // Runs after the offered entries are in, since show_value counts on them, and before the
        // signal is connected.
        show_value(box, option, option.initial);
        caption->setBuddy(box);
        combos_[option.name] = box;
        const QString name = option.name;
        // The handler passes on the entry's data, the engine's word, so the language shown never
        // reaches config_vars_. The name is captured by value because the handler runs long after
        // this loop.
        connect(box, &QComboBox::currentIndexChanged, this, [this, name, box](int index) {
            option_picked(name, box->itemData(index).toString());
        });
        grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(box, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    // The empty third column takes the spare width and keeps captions and boxes together at the
    // left.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    match_window_ = new QCheckBox(page);
    match_window_->setObjectName(QStringLiteral("cfg_match_window"));
    match_window_->setStyleSheet(QStringLiteral("QCheckBox { color: #222; ") + font_css(10) + QStringLiteral(" }"));
    // Set before toggled is connected below, so showing the stored choice does not report a
    // settings change.
    match_window_->setChecked(context_.workspace.match_window.use_video_settings);
    layout->addWidget(match_window_);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto* load = load_ = new QPushButton(page);
    load->setObjectName(QStringLiteral("cfg_load"));
    load->setStyleSheet(QStringLiteral("QPushButton { background: #555555; color: white; border: 0; padding: 6px 14px; } QPushButton:hover { background: #666666; }"));
    auto* save = save_ = new QPushButton(page);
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
    connect(match_window_, &QCheckBox::toggled, this, [this](bool on) {
        // Stored before the signal goes out, so a receiver reads the new choice. The switch is not
        // part of config_vars_ and so never counts as an unsaved video edit.
        context_.workspace.match_window.use_video_settings = on;
        emit context_.workspace.settings_changed();
    });
}

void VideoSettingsPage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QWidget::changeEvent(event);
}

void VideoSettingsPage::relabel()
{
    heading_->setText(t(QStringLiteral("cfg_heading")));
    load_->setText(t(QStringLiteral("cfg_load")));
    save_->setText(t(QStringLiteral("cfg_save")));
    match_window_->setText(t(QStringLiteral("cfg_match_window")));
    match_window_->setToolTip(t(QStringLiteral("cfg_match_window_tip")));
    load_->setToolTip(t(QStringLiteral("tip_cfg_load")));
    save_->setToolTip(t(QStringLiteral("tip_cfg_save")));
    // Texts are made again from the entry data, because the old text may already be translated and
    // would not be found as an engine word. The loop runs to count(), so an extra entry from a
    // file is covered too. The captions are engine names and stay.
    for (const auto& [name, box] : combos_)
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, shown_value(box->itemData(i).toString()));
}

bool VideoSettingsPage::has_unsaved_edits() const
{
    // Compares whole sets instead of keeping a flag, so picking another value and then the first
    // one again leaves nothing unsaved.
    return !context_.workspace.base_path.isEmpty() && config_vars_ != saved_vars_;
}

void VideoSettingsPage::show_values(const QHash<QString, QString>& values)
{
    // Taken before the values change, so that the signal is sent only when the answer changes, not
    // on every call. mark_saved and option_picked work the same way.
    const bool was_unsaved = has_unsaved_edits();
    config_vars_ = values;
    for (const VideoOption& option : VIDEO_OPTIONS())
        if (QComboBox* box = combos_[option.name])
            show_value(box, option, config_vars_.value(option.name));
    update_match_window();
    if (was_unsaved != has_unsaved_edits())
        emit unsaved_edits_changed(has_unsaved_edits());
}

void VideoSettingsPage::mark_saved(const QHash<QString, QString>& values)
{
    // Moves only the side that edits are compared with; the boxes and config_vars_ stay as they
    // are.
    const bool was_unsaved = has_unsaved_edits();
    saved_vars_ = values;
    if (was_unsaved != has_unsaved_edits())
        emit unsaved_edits_changed(has_unsaved_edits());
}

void VideoSettingsPage::option_picked(const QString& name, const QString& value)
{
    // With one option already edited, picking a second finds true before and after, and no signal
    // is sent.
    const bool was_unsaved = has_unsaved_edits();
    config_vars_[name] = value;
    update_match_window();
    if (was_unsaved != has_unsaved_edits())
        emit unsaved_edits_changed(has_unsaved_edits());
}

void VideoSettingsPage::update_match_window()
{
    MatchWindow& window = context_.workspace.match_window;
    // Width and height are passed on as text, so a file's own value such as "800" arrives
    // unchanged. Fullscreen is true for the words yn01 turns into "1"; any other text counts as
    // false.
    window.width = config_vars_.value(QStringLiteral("GameWidth"));
    window.height = config_vars_.value(QStringLiteral("GameHeight"));
    window.fullscreen = yn01(config_vars_.value(QStringLiteral("Fullscreen"))) == QLatin1String("1");
}

void VideoSettingsPage::read_engine_config()
{
    // Starts from the built-in values rather than config_vars_, which is how unsaved picks are
    // dropped. Without a folder or without both files, the built-in values are what the page
    // shows.
    QHash<QString, QString> values = initial_values();
    const QString folder = context_.workspace.base_path;
    if (!folder.isEmpty()) {
        const ConfigPaths paths = _config_paths(folder);
        if (QFileInfo(paths.ini_file).isFile() || QFileInfo(paths.json_file).isFile())
            apply_loaded_config(_read_flat_config_dict(paths), values);
    }
    // Both calls get the same set, so the page ends without unsaved edits. On an unedited page
    // whose files have changed, the first call reports true and the second false; the last signal
    // is the one that holds.
    mark_saved(values);
    show_values(values);
}

void VideoSettingsPage::load_config_ini()
{
    if (context_.workspace.base_path.isEmpty()) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    const ConfigPaths paths = _config_paths(context_.workspace.base_path);
    // One of the two files is enough to load from; the message appears only when both are absent.
    if (!QFileInfo(paths.ini_file).isFile() && !QFileInfo(paths.json_file).isFile()) {
        context_.dialogs.info(context_.window, config_title(), t(QStringLiteral("no_config")));
        return;
    }
    const FlatConfig config = _read_flat_config_dict(paths);
    // Options neither file has keep the value shown, which stays an edit
    // when the user picked it.
    QHash<QString, QString> in_files = initial_values();
    // The same config is laid over two starting sets. Suppose Fullscreen is in neither file, its
    // built-in value is No and the user picked Yes: in_files gets No, shown keeps Yes, and the
    // option stays an unsaved edit. A pick for an option the files do have is replaced by the
    // file's value.
    apply_loaded_config(config, in_files);
    QHash<QString, QString> shown = config_vars_;
    apply_loaded_config(config, shown);
    mark_saved(in_files);
    show_values(shown);
    context_.dialogs.info(context_.window, config_title(), t(QStringLiteral("config_loaded")));
}

void VideoSettingsPage::save_config_ini()
{
    // Unlike save_if_edited, the button writes even when nothing was edited.
    if (context_.workspace.base_path.isEmpty()) {
        context_.dialogs.warning(context_.window, t(QStringLiteral("error")), t(QStringLiteral("select_exe_first")));
        return;
    }
    if (!QFileInfo(context_.workspace.base_path).isDir()) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), t(QStringLiteral("invalid_folder")));
        return;
    }
    const ConfigPaths paths = _config_paths(context_.workspace.base_path);
    QString reason;
    // Each return up to the config.ini check comes before mark_saved, so after a failure the edits
    // still count as unsaved.
    if (!make_folder(paths.save_folder, &reason)) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), reason);
        return;
    }
    // The entries are made from all the options shown, not just the edited ones.
    const VideoWriteResult result = write_video_files(paths, video_entries(config_vars_));
    if (!result.ini_written) {
        context_.dialogs.error(context_.window, t(QStringLiteral("error")), t(QStringLiteral("cfg_ini_failed")) + QLatin1Char('\n') + result.ini_error);
        return;
    }
    // config.ini, which wins over config.json when read, now holds them.
    mark_saved(config_vars_);
    QString saved_to = t(QStringLiteral("config_saved")) + QStringLiteral(":\n") + QDir::toNativeSeparators(paths.ini_file);
    // config.json is named only when it was written, so the list of saved files is also right
    // inside the failure messages below.
    if (result.json == VideoWriteResult::Json::Written)
        saved_to += QLatin1Char('\n') + QDir::toNativeSeparators(paths.json_file);
    // By now config.ini is written, so each message about config.json also tells where the values
    // were saved.
    switch (result.json) {
    case VideoWriteResult::Json::WriteFailed:
        context_.dialogs.error(context_.window, t(QStringLiteral("error")),
                      t(QStringLiteral("cfg_json_failed")) + QLatin1Char('\n') + result.json_error + QStringLiteral("\n\n") + saved_to);
        break;
    case VideoWriteResult::Json::Unreadable:
    case VideoWriteResult::Json::Unparsable:
        context_.dialogs.warning(context_.window, config_title(),
                        t(QStringLiteral("cfg_json_unreadable")) + QLatin1Char('\n') + result.json_error
                            + QStringLiteral("\n\n") + saved_to);
        break;
    default:
        context_.dialogs.info(context_.window, config_title(), saved_to);
        break;
    }
}

// Follows the steps of save_config_ini but opens no dialog: the reason goes into `error` and the
// caller decides how to show it.
bool VideoSettingsPage::save_if_edited(QString* error)
{
    if (!has_unsaved_edits())
        return true;
    const QString folder = context_.workspace.base_path;
    // Returns false so that a failing step can report and leave in one statement; `error` may be
    // null.
    auto fail = [error](const QString& path, const QString& reason) {
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
        return false;
    };
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return fail(folder, t(QStringLiteral("invalid_folder")));
    const ConfigPaths paths = _config_paths(folder);
    QString reason;
    if (!make_folder(paths.save_folder, &reason))
        return fail(paths.save_folder, reason);
    const VideoWriteResult result = write_video_files(paths, video_entries(config_vars_));
    if (!result.ini_written)
        return fail(paths.ini_file, result.ini_error);
    // Marked before the result for config.json is checked, since config.ini wins when read. A
    // failure there returns false, yet the page is no longer edited, and a second call returns
    // true without writing.
    mark_saved(config_vars_);
    if (result.json == VideoWriteResult::Json::Unparsable)
        return fail(paths.json_file, t(QStringLiteral("reason_bad_json"), {{QStringLiteral("error"), result.json_error}}));
    if (result.json != VideoWriteResult::Json::Written)
        return fail(paths.json_file, result.json_error);
    return true;
}

} // namespace taviro
