/*
 * Holds the new-pool wizard's state apart from any widget: the page index, the seven field names
 * and multi-line flags, the chosen team list's text, and how the run ended. The constructor writes
 * the default field names into the pool's settings at once, and each accepted rename writes again.
 * The multi-line flags reach the settings only in SaveSettings. outcome is derived from three
 * flags, and createPool acts only when it reports a new pool.
 */
#include "core/pool/NewPoolWizard.h"

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"

const QList<NewPoolWizard::TeamList> &NewPoolWizard::teamLists() {
    // Built once on first call: four rows per year from 2014 down to 2011, then five older men's
    // lists, 21 rows in all, each resource ending in .tms.
    static const QList<TeamList> lists = [] {
        QList<TeamList> rows;
        const auto add = [&rows](const char *caption, const char *name) {
            rows.append({QLatin1String(caption), QLatin1String(name) + QStringLiteral(".tms")});
        };
        for (int year = 2014; year >= 2011; --year) {
            const QString y = QString::number(year);
            rows.append({y + QStringLiteral(" Teams - Men"), QStringLiteral("Teams_%1_Men.tms").arg(y)});
            rows.append({y + QStringLiteral(" Teams - Men (with First Four)"),
                         QStringLiteral("Teams_%1_Men_FF.tms").arg(y)});
            rows.append(
                {y + QStringLiteral(" Teams - Men (NIT)"), QStringLiteral("Teams_%1_Men_NIT.tms").arg(y)});
            rows.append({y + QStringLiteral(" Teams - Women"), QStringLiteral("Teams_%1_Women.tms").arg(y)});
        }
        add("2010 Teams - Men", "Teams_2010_Men");
        add("2009 Teams - Men", "Teams_2009_Men");
        add("2008 Teams - Men", "Teams_2008_Men");
        add("2007 Teams - Men", "Teams_2007_Men");
        add("2006 Teams - Men", "Teams_2006_Men");
        return rows;
    }();
    return lists;
}

const std::array<NewPoolWizard::Field, NewPoolWizard::kFields> &NewPoolWizard::fields() {
    // Columns follow Field: default name, editable, required, multi-line box shown, multi-line by
    // default. Email is the one row that cannot be renamed, and Address and Smack start as
    // multi-line.
    static const std::array<Field, kFields> table = {{
        {QStringLiteral("Display Name"), true, true, false, false},
        {QStringLiteral("Email"), false, true, false, false},
        {QStringLiteral("First Name"), true, false, true, false},
        {QStringLiteral("Last Name"), true, false, true, false},
        {QStringLiteral("Phone"), true, false, true, false},
        {QStringLiteral("Address"), true, false, true, true},
        {QStringLiteral("Smack"), true, false, true, true},
    }};
    return table;
}

QString NewPoolWizard::fieldNameKey(int index) {
    return PoolSettings::entryFieldNames.name(index);
}

QString NewPoolWizard::multilineKey(int index) {
    return PoolSettings::entryFieldsMultLines.name(index);
}

NewPoolWizard::NewPoolWizard(PoolDocument &document) : doc_(document) {
    for (int i = 0; i < kFields; ++i) {
        multiline_[i] = fields()[i].multilineDefault;
        names_[i] = fields()[i].defaultName;
    }
    // Every default name is written here, so a pool whose names are never edited still has all
    // seven stored.
    doc_.changeSettings([this](FileClass &store) {
        for (int i = 0; i < kFields; ++i)
            store.SetString(fieldNameKey(i), names_[i]);
    });
    selectTeamList(0);
}

void NewPoolWizard::Next() {
    if (canGoNext())
        ++page_;
}

void NewPoolWizard::Back() {
    if (canGoBack())
        --page_;
}

QString NewPoolWizard::fieldName(int index) const {
    return index >= 0 && index < kFields ? names_[index] : QString();
}

void NewPoolWizard::setFieldName(int index, const QString &name) {
    if (index < 0 || index >= kFields || !fields()[index].editable)
        return;
    names_[index] = name;
    // The name is written to the settings immediately, and an empty name is stored as it is.
    doc_.changeSettings([index, &name](FileClass &store) { store.SetString(fieldNameKey(index), name); });
}

bool NewPoolWizard::multiline(int index) const {
    return index >= 0 && index < kFields && multiline_[index];
}

void NewPoolWizard::setMultiline(int index, bool on) {
    if (index >= 0 && index < kFields && fields()[index].multilineShown)
        multiline_[index] = on;
}

void NewPoolWizard::selectTeamList(int row) {
    if (row < 0 || row >= teamLists().size())
        return;
    teamRow_ = row;
    startTeams_ = Resources::text(teamLists().at(row).resource);
}

void NewPoolWizard::chooseFile(const QString &path) {
    // An empty path only clears the open-existing choice; completed_ keeps whatever value it had
    // before.
    if (path.isEmpty()) {
        openExisting_ = false;
        return;
    }
    file_ = path;
    openExisting_ = true;
    completed_ = true;
}

void NewPoolWizard::SaveSettings(const std::function<void()> &storePanels) {
    doc_.changeSettings([this](FileClass &store) {
        for (int i = 0; i < kFields; ++i)
            store.SetBoolean(multilineKey(i), multiline_[i]);
    });
    if (storePanels)
        storePanels();
    // Set last, so if storePanels throws, the run is not marked complete and outcome keeps
    // reporting Running unless the run was cancelled.
    completed_ = true;
}

void NewPoolWizard::Cancel() {
    userCancelled_ = true;
}

bool NewPoolWizard::closeRequest() {
    if (completed_) {
        // A completed run clears an earlier cancel, so outcome then reports the completed choice
        // rather than Cancelled.
        userCancelled_ = false;
        return true;
    }
    userCancelled_ = true;
    return false;
}

NewPoolWizard::Outcome NewPoolWizard::outcome() const {
    // Cancellation outranks completion, and among completed runs a chosen file wins over a new
    // pool.
    if (userCancelled_)
        return Outcome::Cancelled;
    if (!completed_)
        return Outcome::Running;
    return openExisting_ ? Outcome::OpenFile : Outcome::NewPool;
}

bool NewPoolWizard::createPool() {
    if (outcome() != Outcome::NewPool)
        return false;
    doc_.OpenNewFile(startTeams_);
    return true;
}
