#pragma once
// The bottom bar: the engine executable's name, Browse, Load All, the
// start-up reading's notice and the language box with its flag badge. It says what was pressed through its
// signals and relabels itself on a language change.

#include <QFrame>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace taviro {

class ElidedLabel;

class BottomBar : public QFrame {
    Q_OBJECT
public:
    explicit BottomBar(QWidget* parent = nullptr);

    void set_exe_display(const QString& name);
    QString exe_display() const;
    // Shows the current language in the box and the badge.
    void show_language();
    // While the engine folder is being read at start-up: says so, and Load
    // All rests.
    void set_reading(bool reading);

signals:
    void browse_clicked();
    void load_all_clicked();
    // The player chose a language (its code) in the box.
    void language_chosen(const QString& code);

protected:
    void changeEvent(QEvent* event) override;

private:
    void relabel();

    QLabel* exe_caption_ = nullptr;
    ElidedLabel* exe_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* load_all_ = nullptr;
    QLabel* language_caption_ = nullptr;
    QComboBox* languages_ = nullptr;
    // The badge: the flag's picture and "[SHORT]".
    QLabel* flag_picture_ = nullptr;
    QLabel* flag_ = nullptr;
    QLabel* reading_ = nullptr;
};

} // namespace taviro
