#pragma once
// The ScreenPacks page: the table of screenpacks found in the engine folder,
// the preview box with its enlarged view, the current and default screenpack
// and the lifebar. The choice itself lives in the workspace (Play, the
// matches and Save read it there); the page shows and changes it.

#include "app/page_context.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace taviro {

class PreviewCanvas;
class RowTableModel;
class TreeListing;

class ScreenPacksPage : public QWidget {
    Q_OBJECT
public:
    ScreenPacksPage(const PageContext& context, QWidget* parent = nullptr);

    // The five buttons of the page (Automatic runs the search not silently).
    void add_screenpack();
    void delete_screenpack();
    // `tree`: a listing of the engine folder taken by Load All.
    void auto_add_screenpacks(bool silent = false, const TreeListing* tree = nullptr);
    void load_screenpack();
    void set_default_screenpack();
    // Brings the selection, the preview, the Current row and the top bar's
    // name in line with the current (else the default) screenpack.
    void restore_screenpack_ui();
    // The Browse button of the LifeBar row.
    void browse_lifebar();
    // A click on the preview box.
    void enlarge_sp_preview();
    // Whether PNG and JPEG can be decoded; checked when the page is built.
    // Without it the box shows a placeholder and the enlarged view refuses.
    void set_image_support(bool available);

signals:
    // The current screenpack is now `name` (what the top bar shows while a
    // current screenpack is set), or there is none.
    void screenpack_changed(const QString& name);
    // While no current screenpack is set: the screenpack the engine's config
    // files name (shown as information, not taken), else empty.
    void engine_screenpack_changed(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void relabel();
    void set_current_motif(const QString& text);
    void set_default_motif(const QString& text);
    void set_lifebar_path(const QString& path);
    // Shows (and tells) the engine's own screenpack while none is current.
    void note_engine_screenpack();
    // Saves the settings file and the engine config files; the success box
    // only when both were written, else an error box with every reason.
    void persist_choice(const QString& title, const QString& text);
    // Preview box and enlarged view (preview_widget.cpp).
    void on_screenpack_select();
    void clear_sp_preview();
    void select_row(int row);
    int selected_row() const;

    PageContext context_;
    bool sp_image_support_ = false;
    RowTableModel* sp_model_ = nullptr; // Name, Path
    QTreeView* sp_tree_ = nullptr;
    QLineEdit* filter_box_ = nullptr;
    PreviewCanvas* sp_canvas_ = nullptr;
    QLabel* preview_hint_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* automatic_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* set_default_ = nullptr;
    QLabel* lbl_current_ = nullptr;
    QLabel* lbl_default_ = nullptr;
    QLabel* lbl_lifebar_ = nullptr;
    QLabel* current_motif_label_ = nullptr;
    QLabel* default_motif_label_ = nullptr;
    QLabel* engine_motif_label_ = nullptr;
    QString engine_motif_; // what the engine's config files name, while shown
    QLineEdit* lifebar_entry_ = nullptr;
    QPushButton* browse_ = nullptr;
    // The thumbnail shown, the image of the last enlarged view, and the file
    // the enlarged view opens (set when a preview image was found).
    QImage sp_photo_;
    QImage sp_photo_large_;
    std::optional<QString> sp_preview_path_;
};

} // namespace taviro
