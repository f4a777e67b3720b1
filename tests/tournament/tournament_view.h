/*
 * Gives tests short calls for reading and working the page's controls, all of them going through
 * one page pointer. That pointer is null in a default-made view, so a view has to be built from a
 * started AppFixture before anything is called on it. It is a plain pointer that the view never
 * deletes, usable while the fixture's window lives.
 */
#pragma once
// The Tournament page of a started configurator and its controls, found by
// object name.

#include "app_fixture.h"

#include "tournament/tournament_manager.h"
#include "tournament/tournament_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace taviro_test {

struct TournamentView {
    TournamentView() = default;
    explicit TournamentView(const AppFixture& f)
        : page(f.find<taviro::TournamentPage>(QStringLiteral("page_Tournament")))
    {
    }
    taviro::TournamentManager& tm() const { return page->manager(); }
    template <typename T>
    T* find(const QString& name) const
    {
        // A control that is missing or of another type gives a warning with its name, then null.
        T* found = page->findChild<T*>(name);
        if (!found)
            qWarning("no %s on the Tournament page", qPrintable(name));
        return found;
    }
    // Rows count from 1, as the page numbers them.
    QComboBox* combo(int row) const { return find<QComboBox>(QStringLiteral("slot_combo_%1").arg(row)); }
    QCheckBox* cpu(int row) const { return find<QCheckBox>(QStringLiteral("slot_cpu_%1").arg(row)); }
    QFrame* row(int row) const { return find<QFrame>(QStringLiteral("slot_row_%1").arg(row)); }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    QCheckBox* check(const QString& name) const { return find<QCheckBox>(name); }
    QString label(const QString& name) const { return find<QLabel>(name)->text(); }
    void click(const QString& name) const { button(name)->click(); }
    // Names into rows 1.. in order.
    void fill(const QStringList& names) const
    {
        // Index 0 goes into row 1; rows beyond the list keep their text.
        for (int i = 0; i < names.size(); ++i)
            combo(i + 1)->setEditText(names[i]);
    }
    // Both ends are included: texts(1, 3) returns three names.
    QStringList texts(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << combo(i)->currentText();
        return out;
    }

    taviro::TournamentPage* page = nullptr;
};

} // namespace taviro_test
