#pragma once

#include <QtGlobal>

namespace StoreLimits {

// Largest pool or preferences file the program reads. A pool of 10,000
// entries takes a few megabytes; anything near this size is not a pool.
inline constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

} // namespace StoreLimits
