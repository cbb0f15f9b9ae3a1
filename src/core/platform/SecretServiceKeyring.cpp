/*
 * Stores, fetches and deletes secrets in the desktop keyring through QtKeychain jobs, all under
 * one service name and keyed by the caller's key. Each call builds a job on its own stack and
 * hands it to runJob, which blocks in a local event loop until the job's finished signal.
 */
#include "core/platform/SecretServiceKeyring.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Tallyhouse 2014");

// Runs a job to its end and reports its error (NoError on success).
QKeychain::Error runJob(QKeychain::Job &job, QString *error) {
    // The job lives on the caller's stack, so it must not delete itself once it has finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    // A missing entry yields an empty error text: read then fails silently, and remove counts it
    // as success.
    if (error)
        *error = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound
                     ? QString()
                     : job.errorString();
    return job.error();
}

} // namespace

bool SecretServiceKeyring::read(const QString &key, QString &secret, QString *error) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    if (runJob(job, error) != QKeychain::NoError)
        return false;
    secret = job.textData();
    return true;
}

bool SecretServiceKeyring::write(const QString &key, const QString &secret, QString *error) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job, error) == QKeychain::NoError;
}

bool SecretServiceKeyring::remove(const QString &key, QString *error) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    const QKeychain::Error e = runJob(job, error);
    return e == QKeychain::NoError || e == QKeychain::EntryNotFound;
}
