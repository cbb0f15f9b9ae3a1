#pragma once

#include <QFile>
#include <QString>

#include "support/TestPaths.h"

// Shared fixtures of the main window tests.
namespace PoolFixtures {

// The text of a team list that ships with the application ("Teams_2014_Men").
inline QString teamsText(const QString &name) {
    QFile file(TestPaths::sourceDir() + QStringLiteral("/src/core/resources/teams/") + name +
               QStringLiteral(".tms"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The results list "1,2,...": count fields, each the value given by f(game).
template <typename F> QString resultsText(int count, F f) {
    QStringList fields;
    for (int g = 1; g <= count; ++g)
        fields << QString::number(f(g));
    return fields.join(u',');
}

} // namespace PoolFixtures
