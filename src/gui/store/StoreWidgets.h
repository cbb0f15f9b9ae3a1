#pragma once

#include <QString>

#include "core/store/ControlModels.h"

class FileClass;
namespace PoolSettings {
struct BoundsKey;
}
class QComboBox;
class QTableWidget;
class QWidget;

// The widget side of the control states that FileClass keeps: copies a
// QTableWidget, QComboBox or window to the plain models of store/ControlModels.h
// and back. Cell tags are the items' Qt::UserRole data.
namespace StoreWidgets {

ListBoxModel listBoxModel(const QTableWidget *table);
// Sets the table to the model: column count, widths (plain numbers), rows,
// cells, tags and selection.
void applyListBoxModel(const ListBoxModel &model, QTableWidget *table);

bool GetListBox(const FileClass &store, const QString &key, QTableWidget *table, QString *problem = nullptr);
void SetListbox(FileClass &store, const QString &key, const QTableWidget *table);
bool GetListbox_CT(const FileClass &store, const QString &key, QTableWidget *table,
                   QString *problem = nullptr);
void SetListbox_CT(FileClass &store, const QString &key, const QTableWidget *table);

PopupMenuModel popupMenuModel(const QComboBox *menu);
bool GetPopupMenu(const FileClass &store, const QString &key, QComboBox *menu, QString *problem = nullptr);
void SetPopupMenu(FileClass &store, const QString &key, const QComboBox *menu);

// Applies the stored bounds when they lie on the main screen's available area.
bool GetWindow(const FileClass &store, const QString &key, QWidget *window);
bool GetWindow(const FileClass &store, const PoolSettings::BoundsKey &bounds, QWidget *window);
// Stores the window's bounds; a null window removes the key.
void SetWindow(FileClass &store, const QString &key, const QWidget *window);

} // namespace StoreWidgets
