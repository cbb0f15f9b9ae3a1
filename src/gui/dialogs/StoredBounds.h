#pragma once

class FileClass;
class QWidget;
namespace PoolSettings {
struct BoundsKey;
}

// A window's bounds kept in a pool's store ("Tips Window", "HTML Viewer
// Window"): left, top, width and height.
namespace StoredBounds {

// Applies the stored bounds when they lie on the window's screen; false (and
// the window unchanged) when there are none or they lie off it.
bool restore(const FileClass &store, const PoolSettings::BoundsKey &key, QWidget *window);
// The text the store keeps for the window's current bounds.
void store(FileClass &store, const PoolSettings::BoundsKey &key, const QWidget *window);

} // namespace StoredBounds
