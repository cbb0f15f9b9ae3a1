/*
 * Copies the state of Qt widgets to and from the plain control models that FileClass reads and
 * writes, so stored list boxes, popup menus and window bounds can be put back onto live widgets.
 * Each list or menu Get first takes a model from the widget, lets the store update that model, and
 * writes it back to the widget only when the store reports success. Each Set takes a model from
 * the widget and hands it to the store. Window bounds are read against the primary screen's
 * available area, and the window is never made smaller than its minimum size.
 */
#include "gui/store/StoreWidgets.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

#include <functional>

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace StoreWidgets {

ListBoxModel listBoxModel(const QTableWidget *table) {
    ListBoxModel m;
    m.columnCount = table->columnCount();
    QStringList widths;
    for (int c = 0; c < m.columnCount; ++c) {
        // Hidden columns count as width 0 in both the comma-joined text and the numeric list, so
        // widths 40, hidden, 60 give "40,0,60".
        widths.append(QString::number(table->isColumnHidden(c) ? 0 : table->columnWidth(c)));
        m.actualWidths.append(table->isColumnHidden(c) ? 0 : table->columnWidth(c));
        const QTableWidgetItem *h = table->horizontalHeaderItem(c);
        m.headings.append(h ? h->text() : QString());
    }
    m.columnWidths = widths.join(QLatin1Char(','));
    m.hasHeading = !table->horizontalHeader()->isHidden();
    for (int r = 0; r < table->rowCount(); ++r) {
        ListBoxModel::Row row;
        for (int c = 0; c < m.columnCount; ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            row.cells.append(item ? item->text() : QString());
            row.tags.append(item ? item->data(Qt::UserRole) : QVariant());
            // A row counts as selected when any one of its cells is selected.
            if (item && item->isSelected())
                row.selected = true;
        }
        m.rows.append(row);
    }
    return m;
}

void applyListBoxModel(const ListBoxModel &model, QTableWidget *table) {
    table->setColumnCount(model.columnCount);
    table->setRowCount(model.rowCount());
    const QStringList widths = model.columnWidths.split(QLatin1Char(','));
    // Columns without a width entry, and entries past the column count, keep their present width.
    // Entries that are not numbers or are negative are skipped, so "40, x,-1" sets only column 0,
    // to 40.
    for (int c = 0; c < model.columnCount && c < widths.size(); ++c) {
        bool plain = false;
        const int w = widths.at(c).trimmed().toInt(&plain);
        if (plain && w >= 0)
            table->setColumnWidth(c, w);
    }
    // Clearing first means only rows the model marks as selected end up selected. setItem replaces
    // any item already in a cell.
    table->clearSelection();
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount; ++c) {
            auto *item = new QTableWidgetItem(model.cell(r, c));
            item->setData(Qt::UserRole, model.cellTag(r, c));
            table->setItem(r, c, item);
            // Selection is kept per row, so every cell of a selected row is selected.
            if (model.rows.at(r).selected)
                item->setSelected(true);
        }
    }
}

namespace {
bool getTable(const FileClass &store, const QString &key, QTableWidget *table, bool tags, QString *problem) {
    // The table's present state seeds the model, so anything the store does not supply keeps its
    // current value. On failure the table is left as it was.
    ListBoxModel m = listBoxModel(table);
    const bool ok = tags ? store.GetListbox_CT(key, m, problem) : store.GetListBox(key, m, problem);
    if (ok)
        applyListBoxModel(m, table);
    return ok;
}
} // namespace

bool GetListBox(const FileClass &store, const QString &key, QTableWidget *table, QString *problem) {
    return getTable(store, key, table, false, problem);
}

void SetListbox(FileClass &store, const QString &key, const QTableWidget *table) {
    store.SetListbox(key, listBoxModel(table));
}

bool GetListbox_CT(const FileClass &store, const QString &key, QTableWidget *table, QString *problem) {
    return getTable(store, key, table, true, problem);
}

void SetListbox_CT(FileClass &store, const QString &key, const QTableWidget *table) {
    store.SetListbox_CT(key, listBoxModel(table));
}

PopupMenuModel popupMenuModel(const QComboBox *menu) {
    PopupMenuModel m;
    for (int i = 0; i < menu->count(); ++i)
        m.items.append(menu->itemText(i));
    m.selectedIndex = menu->currentIndex();
    return m;
}

bool GetPopupMenu(const FileClass &store, const QString &key, QComboBox *menu, QString *problem) {
    PopupMenuModel m = popupMenuModel(menu);
    // Only items the store appends after the existing ones are added, and existing items stay as
    // they are. For example, a menu of 3 items with a stored model of 5 gains items 3 and 4.
    const qsizetype before = m.items.size();
    if (!store.GetPopupMenu(key, m, problem))
        return false;
    menu->addItems(m.items.mid(before));
    // A stored index outside the menu clears the current choice instead of being passed on.
    menu->setCurrentIndex(m.selectedIndex >= 0 && m.selectedIndex < menu->count() ? m.selectedIndex : -1);
    return true;
}

void SetPopupMenu(FileClass &store, const QString &key, const QComboBox *menu) {
    store.SetPopupMenu(key, popupMenuModel(menu));
}

namespace {
// Applies the bounds that read gives (false: none on the area) to the window.
bool applyBounds(QWidget *window, const std::function<bool(QRect &, const QRect &)> &read) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return false;
    // The current geometry is the starting point, so the reader can leave untouched any part it
    // does not set.
    QRect bounds = window->geometry();
    if (!read(bounds, screen->availableGeometry()))
        return false;
    // The position is used as read, but the width and height are raised to the window's minimum
    // when they are smaller.
    window->setGeometry(bounds.left(), bounds.top(), qMax(bounds.width(), window->minimumWidth()),
                        qMax(bounds.height(), window->minimumHeight()));
    return true;
}
} // namespace

bool GetWindow(const FileClass &store, const QString &key, QWidget *window) {
    return applyBounds(window,
                       [&](QRect &bounds, const QRect &area) { return store.GetWindow(key, bounds, area); });
}

bool GetWindow(const FileClass &store, const PoolSettings::BoundsKey &stored, QWidget *window) {
    return applyBounds(window,
                       [&](QRect &bounds, const QRect &area) { return stored.get(store, bounds, area); });
}

void SetWindow(FileClass &store, const QString &key, const QWidget *window) {
    if (window)
        store.SetWindow(key, window->geometry());
    else
        store.SetWindow(key, std::nullopt);
}

} // namespace StoreWidgets
