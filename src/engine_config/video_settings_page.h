#pragma once
// The video settings page ("Taviro Config.ini"): nine of the engine's video
// options in read-only boxes, loaded from and saved into save/config.ini and
// save/config.json of the engine folder.

#include "app/page_context.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <map>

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
    // Option name -> the value shown (what Save writes).
    const QHash<QString, QString>& values() const { return config_vars_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void relabel();

    PageContext context_;
    QHash<QString, QString> config_vars_;
    std::map<QString, QComboBox*> combos_;
    QLabel* heading_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace taviro
