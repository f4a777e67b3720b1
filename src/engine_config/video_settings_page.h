#pragma once
// The video settings page ("Taviro Config.ini"): nine of the engine's video
// options in read-only boxes, read from save/config.ini and save/config.json
// of the engine folder (at start, on Load All and on its Load button) and
// saved back (its Save button, or the top bar's Save when edited), and the
// switch that lets matches open with these settings.

#include "app/page_context.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace taviro {

class VideoSettingsPage : public QWidget {
    Q_OBJECT
public:
    VideoSettingsPage(const PageContext& context, QWidget* parent = nullptr);

    // Load and Save of the page (their buttons call them).
    void load_config_ini();
    void save_config_ini();
    // Shows what the engine's files hold, silently: the built-in values for
    // what neither file has. Drops the page's unsaved edits.
    void read_engine_config();
    // Edits since the last read or save that the engine's files do not have
    // (without an engine folder there are no files to keep them for).
    bool has_unsaved_edits() const;
    // Writes the options into the engine's files when they were edited (the
    // top bar's Save); true when nothing needed writing or all was written,
    // else false with one line per failed file.
    bool save_if_edited(QString* error = nullptr);
    // Option name -> the value shown (what Save writes).
    const QHash<QString, QString>& values() const { return config_vars_; }

signals:
    // The page has, or no longer has, unsaved edits.
    void unsaved_edits_changed(bool unsaved);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void relabel();
    // Puts `values` into the boxes (and the match window) as the page's values.
    void show_values(const QHash<QString, QString>& values);
    // The values now shown count as what the files hold.
    void mark_saved(const QHash<QString, QString>& values);
    // `value` is the engine's word of the entry picked, not the text shown.
    void option_picked(const QString& name, const QString& value);
    // Keeps the workspace's match window in step with the page.
    void update_match_window();

    PageContext context_;
    QHash<QString, QString> config_vars_;
    // What the engine's files gave at the last read (the built-in values for
    // options neither file has), or what the last save wrote.
    QHash<QString, QString> saved_vars_;
    std::map<QString, QComboBox*> combos_;
    QLabel* heading_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
    QCheckBox* match_window_ = nullptr;
};

} // namespace taviro
