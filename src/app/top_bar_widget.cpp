#include "app/top_bar_widget.h"

#include "app/palette.h"
#include "i18n/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviro {

namespace {

const QString PAGE_ICONS[] = {
    QString::fromUtf8("\U0001F464"), QString::fromUtf8("\U0001F3DF"), QString::fromUtf8("\U0001F5BC"),
    QString::fromUtf8("\u2699"),     QString::fromUtf8("\u2694"),     QString::fromUtf8("\U0001F3C6"),
};
const char* const PAGE_KEYS[] = {"tab_characters", "tab_stages", "tab_screenpacks", "tab_config", "tab_quickversus", "tab_tournament"};

} // namespace

QString page_title_key(const QString& page_name)
{
    for (int i = 0; i < PAGE_NAMES.size(); ++i)
        if (PAGE_NAMES[i] == page_name)
            return QString::fromLatin1(PAGE_KEYS[i]);
    return QStringLiteral("tab_quickversus");
}

TopBar::TopBar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("top_bar"));
    setFixedHeight(60);
    setStyleSheet(QStringLiteral("#top_bar { background: %1; }").arg(QLatin1String(BG_TOP)));
    auto* top_row = new QHBoxLayout(this);
    top_row->setContentsMargins(0, 0, 0, 0);
    top_row->setSpacing(0);

    auto* sp_box = new QVBoxLayout();
    sp_box->setContentsMargins(12, 8, 12, 0);
    sp_box->setSpacing(0);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("sp_caption"));
    caption_->setStyleSheet(QStringLiteral("color: #777; ") + font_css(8));
    screenpack_ = new QLabel(this);
    screenpack_->setObjectName(QStringLiteral("sp_label"));
    screenpack_->setStyleSheet(QStringLiteral("color: white; ") + font_css(11, true));
    engine_screenpack_ = new QLabel(this);
    engine_screenpack_->setObjectName(QStringLiteral("sp_engine_label"));
    engine_screenpack_->setStyleSheet(QStringLiteral("color: #999; ") + font_css(8));
    engine_screenpack_->hide();
    sp_box->addWidget(caption_);
    sp_box->addWidget(screenpack_);
    sp_box->addWidget(engine_screenpack_);
    sp_box->addStretch();
    top_row->addLayout(sp_box);

    nav_row_ = new QHBoxLayout();
    nav_row_->setContentsMargins(20, 0, 20, 0);
    nav_row_->setSpacing(4);
    for (const QString& name : PAGE_NAMES) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("nav_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_')));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("page", name);
        connect(b, &QPushButton::clicked, this, [this, name] { emit page_chosen(name); });
        nav_row_->addWidget(b);
        nav_buttons_[name] = b;
    }
    top_row->addLayout(nav_row_);
    top_row->addStretch();

    const QString button_css = QStringLiteral("QPushButton { background: #222; color: white; border: 0; padding: 4px 10px; ")
        + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #333; } QPushButton:disabled { color: #777; }");
    play_ = new QPushButton(this);
    play_->setObjectName(QStringLiteral("btn_play"));
    save_ = new QPushButton(this);
    save_->setObjectName(QStringLiteral("btn_save"));
    for (QPushButton* b : {play_, save_}) {
        b->setFlat(true);
        b->setStyleSheet(button_css);
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8 + 20);
        b->setCursor(Qt::PointingHandCursor);
    }
    auto* action_row = new QHBoxLayout();
    action_row->setContentsMargins(6, 12, 6, 12);
    action_row->setSpacing(12);
    action_row->addWidget(play_);
    action_row->addWidget(save_);
    top_row->addLayout(action_row);
    connect(play_, &QPushButton::clicked, this, &TopBar::play_clicked);
    connect(save_, &QPushButton::clicked, this, &TopBar::save_clicked);
    relabel();
    style_nav_buttons();
}

void TopBar::set_current_page(const QString& name)
{
    current_page_ = name;
    style_nav_buttons();
}

void TopBar::set_screenpack_name(const QString& name)
{
    screenpack_name_ = name;
    screenpack_->setText(name.isEmpty() ? t(QStringLiteral("not_loaded")) : name);
}

void TopBar::set_engine_screenpack(const QString& path)
{
    engine_screenpack_path_ = path;
    engine_screenpack_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), path}}));
    engine_screenpack_->setVisible(!path.isEmpty());
}

void TopBar::set_play_enabled(bool enabled, const QString& why)
{
    play_->setEnabled(enabled);
    play_->setToolTip(enabled ? QString() : why);
}

void TopBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        relabel();
    QFrame::changeEvent(event);
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Below 1200 pixels the six buttons, Play and Save only fit with narrower margins.
    const bool compact = window()->width() < 1200;
    if (compact != compact_) {
        compact_ = compact;
        style_nav_buttons();
    }
}

void TopBar::relabel()
{
    caption_->setText(t(QStringLiteral("screenpack")));
    if (screenpack_name_.isEmpty())
        screenpack_->setText(t(QStringLiteral("not_loaded")));
    engine_screenpack_->setText(t(QStringLiteral("sp_engine_motif"), {{QStringLiteral("path"), engine_screenpack_path_}}));
    if (!play_->isEnabled())
        play_->setToolTip(t(QStringLiteral("engine_busy")));
    play_->setText(t(QStringLiteral("play")));
    save_->setText(t(QStringLiteral("save")));
    for (int i = 0; i < PAGE_NAMES.size(); ++i)
        nav_buttons_[PAGE_NAMES[i]]->setText(PAGE_ICONS[i] + QStringLiteral("  ") + t(QString::fromLatin1(PAGE_KEYS[i])));
}

void TopBar::style_nav_buttons()
{
    compact_ = window()->width() < 1200;
    nav_row_->setContentsMargins(compact_ ? 6 : 20, 0, compact_ ? 6 : 20, 0);
    for (const auto& [page_name, button] : nav_buttons_) {
        const char* bg = page_name == current_page_ ? ACCENT : BG_TOP;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 0; padding: 6px %2px; margin: 0 %3px; ")
                                  .arg(QLatin1String(bg)).arg(compact_ ? 5 : 12).arg(compact_ ? 0 : 2)
                              + font_css(9) + QStringLiteral(" } QPushButton:hover { background: #2a4f80; }"));
    }
}

} // namespace taviro
