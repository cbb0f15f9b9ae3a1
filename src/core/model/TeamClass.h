#pragma once

#include <QString>

// One team of the pool's field. Element i of a team list is the team whose ID is i;
// element 0 is the no-team record.
class TeamClass {
public:
    QString abbr;
    qint32 buttonIndex = 0; // bracket slot the editor last drew the team in; never stored
    bool eliminated = false;
    qint32 ID = 0;
    QString name;
    QString record;
    qint32 seed = 0;
};
