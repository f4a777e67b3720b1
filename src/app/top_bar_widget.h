#pragma once
// The top bar: the current screenpack, one button per page, Play and Save.
// It says what was pressed through its signals and relabels itself on a
// language change.

#include <QFrame>
#include <QString>
#include <QStringList>
#include <map>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace taviro {

class ElidedLabel;
class NavButton;

// Page names, in navigation order.
inline const QStringList PAGE_NAMES = {
    QStringLiteral("Characters"), QStringLiteral("Stages"), QStringLiteral("ScreenPacks"),
    QStringLiteral("Taviro Config.ini"), QStringLiteral("Quick Versus"), QStringLiteral("Tournament"),
};
// The translation key of a page's name ("tab_quickversus" for an unknown one).
QString page_title_key(const QString& page_name);

class TopBar : public QFrame {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent = nullptr);

    // Highlights the page's button.
    void set_current_page(const QString& name);
    // The current screenpack's name; empty shows that none is loaded.
    void set_screenpack_name(const QString& name);
    // Under "(not loaded)": the screenpack the engine's config names, as
    // information; empty hides the line.
    void set_engine_screenpack(const QString& path);
    // Play rests while an engine runs, saying why in its tooltip.
    void set_play_enabled(bool enabled, const QString& why = {});
    // Save rests while the engine folder is read at start-up.
    void set_save_enabled(bool enabled, const QString& why = {});

signals:
    void page_chosen(const QString& name);
    void play_clicked();
    void save_clicked();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relabel();
    void style_nav_buttons();
    // Whether the page buttons need their narrow margins to fit beside
    // the screenpack name, Play and Save at the bar's width.
    bool needs_compact() const;
    // The compact margins where the full ones do not fit, and back.
    void fit_nav_buttons();

    QLabel* caption_ = nullptr;
    ElidedLabel* screenpack_ = nullptr;
    QString screenpack_name_;
    QLabel* engine_screenpack_ = nullptr;
    QString engine_screenpack_path_;
    QHBoxLayout* nav_row_ = nullptr;
    std::map<QString, NavButton*> nav_buttons_;
    QPushButton* play_ = nullptr;
    QPushButton* save_ = nullptr;
    QString current_page_;
    bool compact_ = false;
};

} // namespace taviro
