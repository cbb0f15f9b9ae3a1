<?php
// The database of the server (SQLite in WAL mode), its transactions, the limits on
// how often a client or an account may act, and the pool managers' accounts.
// Loaded by common.php.
declare(strict_types=1);

if (!defined('TH_SERVER')) {
    http_response_code(404);
    exit;
}

const TH_SCHEMA_VERSION = 5;

// How many seconds a writer waits for another to finish before the request gives up
// (503): TH_BUSY_TIMEOUT, 2 unless set. A post that waits keeps one of the server's
// processes all that time, and a page, team list or results request queued behind
// such posts waits for them: while another program holds the database, reads answer
// within about three times this wait. Parallel posts alone keep a writer waiting for
// well under a second (th_begin_write).
function th_busy_seconds(): int
{
    return th_seconds_setting('TH_BUSY_TIMEOUT', 2, 1, 60);
}

// ---- database -------------------------------------------------------------

// The one connection of this request. Many requests run at once (PHP hosts and
// PHP_CLI_SERVER_WORKERS run them in parallel): WAL lets readers go on while one
// writer writes, and every writer waits its turn for up to th_busy_seconds().
function th_db(): PDO
{
    // Set before the first use below, which comes back here for the same connection.
    static $db = null;
    if ($db !== null) {
        return $db;
    }
    $file = th_data_dir() . '/tallyhouse.sqlite';
    $busy = th_busy_seconds();
    $db = new PDO('sqlite:' . $file, null, null, [
        PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
        PDO::ATTR_DEFAULT_FETCH_MODE => PDO::FETCH_ASSOC,
        PDO::ATTR_EMULATE_PREPARES => false,
        PDO::ATTR_TIMEOUT => $busy,
    ]);
    $db->exec('PRAGMA busy_timeout = ' . $busy * 1000);
    $db->exec('PRAGMA foreign_keys = ON');
    // Switching a new database to WAL and creating its tables can meet a
    // request doing the same at that moment; SQLite then reports "locked" at
    // once instead of waiting, so try again until the busy time-out.
    $deadline = microtime(true) + $busy;
    for (;;) {
        try {
            th_prepare_database($db);
            break;
        } catch (PDOException $e) {
            if (!th_is_locked($e) || microtime(true) >= $deadline) {
                throw $e;
            }
            usleep(random_int(5000, 50000));
        }
    }
    return $db;
}

// WAL mode and the current tables.
function th_prepare_database(PDO $db): void
{
    $mode = th_one('PRAGMA journal_mode', []);
    if (strtolower((string)($mode['journal_mode'] ?? '')) !== 'wal') {
        th_one('PRAGMA journal_mode = WAL', []);
    }
    $version = (int)(th_one('PRAGMA user_version', [])['user_version'] ?? 0);
    if ($version < TH_SCHEMA_VERSION) {
        th_transaction(function () use ($db): void {
            $version = (int)(th_one('PRAGMA user_version', [])['user_version'] ?? 0);
            if ($version < TH_SCHEMA_VERSION) {
                th_create_schema($db, $version);
            }
        });
    }
}

// True for SQLite's "database is locked" and "database table is locked" (codes 5 and 6).
function th_is_locked(PDOException $e): bool
{
    $code = (int)($e->errorInfo[1] ?? 0);
    return $code === 5 || $code === 6;
}

// Creates the tables, or brings those of an older version up to date.
function th_create_schema(PDO $db, int $from): void
{
    $db->exec('CREATE TABLE IF NOT EXISTS managers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        mgr_key TEXT NOT NULL UNIQUE,
        password_hash TEXT NOT NULL,
        created TEXT NOT NULL)');
    $db->exec('CREATE TABLE IF NOT EXISTS brackets (
        row_id INTEGER PRIMARY KEY AUTOINCREMENT,
        mgr_id INTEGER NOT NULL REFERENCES managers(id),
        file_id TEXT NOT NULL,
        name TEXT NOT NULL,
        email TEXT NOT NULL,
        data TEXT NOT NULL,
        time TEXT NOT NULL)');
    $db->exec('CREATE INDEX IF NOT EXISTS brackets_file ON brackets (mgr_id, file_id)');
    $db->exec('CREATE TABLE IF NOT EXISTS results (
        name TEXT PRIMARY KEY,
        value TEXT NOT NULL,
        updated TEXT NOT NULL)');
    // One row per counted act: bucket, subject (a client address, an account, a pool...), time.
    $db->exec('CREATE TABLE IF NOT EXISTS attempts (
        bucket TEXT NOT NULL,
        client TEXT NOT NULL,
        at INTEGER NOT NULL)');
    $db->exec('CREATE INDEX IF NOT EXISTS attempts_client ON attempts (bucket, client, at)');
    $db->exec('CREATE INDEX IF NOT EXISTS attempts_at ON attempts (at)');
    // Pool addresses that brackets may be mailed to once confirmed; `requested`: when
    // the last confirmation request was mailed to it.
    $db->exec('CREATE TABLE IF NOT EXISTS mail_addresses (
        address TEXT PRIMARY KEY,
        confirmed TEXT,
        requested INTEGER NOT NULL DEFAULT 0)');
    // The hashes of the tokens of the confirmation links mailed to addresses not
    // confirmed yet, each valid for a time from `sent`.
    $db->exec('CREATE TABLE IF NOT EXISTS confirm_tokens (
        address TEXT NOT NULL,
        token_hash TEXT NOT NULL,
        sent INTEGER NOT NULL)');
    $db->exec('CREATE INDEX IF NOT EXISTS confirm_tokens_address ON confirm_tokens (address)');
    if (th_has_column('mail_addresses', 'token_hash')) {
        // Older versions kept one token per address beside it.
        $db->exec('INSERT INTO confirm_tokens (address, token_hash, sent) SELECT address, token_hash, requested
            FROM mail_addresses WHERE token_hash != \'\' AND confirmed IS NULL');
        $db->exec('UPDATE mail_addresses SET token_hash = \'\'');
    }
    // Brackets waiting for their pool address to be confirmed, with the client
    // address whose post sent them. `claimed`: when a request took the row to mail
    // it (0: not taken); the row is deleted once the mail was handed over.
    $db->exec('CREATE TABLE IF NOT EXISTS held_mail (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        address TEXT NOT NULL,
        recipient TEXT NOT NULL,
        title TEXT NOT NULL,
        record TEXT NOT NULL,
        reply_to TEXT NOT NULL,
        received TEXT NOT NULL,
        created INTEGER NOT NULL)');
    th_add_column('held_mail', 'client', 'TEXT NOT NULL DEFAULT \'\'');
    th_add_column('held_mail', 'claimed', 'INTEGER NOT NULL DEFAULT 0');
    $db->exec('CREATE INDEX IF NOT EXISTS held_mail_address ON held_mail (address)');
    $db->exec('CREATE INDEX IF NOT EXISTS held_mail_client ON held_mail (address, client)');
    // Confirmation requests waiting for room in the hour's limits (one per address),
    // with the pool and the client address whose post asked for them; `claimed` as
    // in held_mail.
    $db->exec('CREATE TABLE IF NOT EXISTS confirm_queue (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        address TEXT NOT NULL UNIQUE,
        recipient TEXT NOT NULL,
        pool TEXT NOT NULL,
        client TEXT NOT NULL,
        created INTEGER NOT NULL)');
    th_add_column('confirm_queue', 'claimed', 'INTEGER NOT NULL DEFAULT 0');
    // Pages that an entry form of the account may send entrants to.
    $db->exec('CREATE TABLE IF NOT EXISTS redirects (
        mgr_id INTEGER NOT NULL REFERENCES managers(id),
        url TEXT NOT NULL,
        PRIMARY KEY (mgr_id, url))');
    if ($from < 2) {
        // Keys were kept as typed: normalise them, unless two would become one.
        foreach (th_all('SELECT id, mgr_key FROM managers', []) as $row) {
            $key = th_normalise_key($row['mgr_key']);
            if ($key !== null && $key !== $row['mgr_key']
                && th_one('SELECT id FROM managers WHERE mgr_key = ?', [$key]) === null) {
                th_exec('UPDATE managers SET mgr_key = ? WHERE id = ?', [$key, (int)$row['id']]);
            }
        }
    }
    $db->exec('PRAGMA user_version = ' . TH_SCHEMA_VERSION);
}

// Adds a column to a table that lacks it (tables of an older version).
function th_add_column(string $table, string $column, string $declaration): void
{
    if (!th_has_column($table, $column)) {
        th_db()->exec("ALTER TABLE $table ADD COLUMN $column $declaration");
    }
}

function th_has_column(string $table, string $column): bool
{
    foreach (th_all("PRAGMA table_info($table)", []) as $c) {
        if ($c['name'] === $column) {
            return true;
        }
    }
    return false;
}

// Runs $work in one write transaction, begun IMMEDIATE so that whatever it reads
// stays true until it writes; commits, or rolls back and throws again.
function th_transaction(callable $work): mixed
{
    $db = th_db();
    th_begin_write($db);
    try {
        $result = $work();
        $db->exec('COMMIT');
        return $result;
    } catch (Throwable $e) {
        try {
            $db->exec('ROLLBACK');
        } catch (Throwable $ignored) {
            // The transaction is gone already.
        }
        throw $e;
    }
}

// Begins the write transaction, asking for the write lock every few milliseconds for
// up to th_busy_seconds(). SQLite's own wait asks ever more rarely (every 100 ms after
// a while): among many parallel writers, one that waits there is passed over by those
// that come after it again and again, for seconds. Asked for this often, the lock is
// free at one of the tries long before that.
function th_begin_write(PDO $db): void
{
    $busy = th_busy_seconds();
    $deadline = microtime(true) + $busy;
    $db->exec('PRAGMA busy_timeout = 0');
    try {
        for (;;) {
            try {
                $db->exec('BEGIN IMMEDIATE');
                return;
            } catch (PDOException $e) {
                if (!th_is_locked($e) || microtime(true) >= $deadline) {
                    throw $e;
                }
                usleep(random_int(500, 3000));
            }
        }
    } finally {
        $db->exec('PRAGMA busy_timeout = ' . $busy * 1000);
    }
}

// The first row of a query, or null; the cursor is closed before anything else runs.
function th_one(string $sql, array $params): ?array
{
    $q = th_statement($sql);
    $q->execute($params);
    $row = $q->fetch();
    $q->closeCursor();
    return $row === false ? null : $row;
}

// Every row of a query; the cursor is closed.
function th_all(string $sql, array $params): array
{
    $q = th_statement($sql);
    $q->execute($params);
    $rows = $q->fetchAll();
    $q->closeCursor();
    return $rows;
}

// Runs a change and returns the number of rows it changed.
function th_exec(string $sql, array $params): int
{
    $q = th_statement($sql);
    $q->execute($params);
    $n = $q->rowCount();
    $q->closeCursor();
    return $n;
}

function th_statement(string $sql): PDOStatement
{
    return th_db()->prepare($sql);
}

function th_now(): string
{
    return gmdate('Y-m-d H:i:s', th_time());
}

// ---- limits ---------------------------------------------------------------

// Settings of the limits: how many acts of a kind in how many seconds.
function th_window(): int
{
    return max(1, th_int_setting('TH_POST_WINDOW', 600));
}

// How many acts of a bucket and subject were counted since the time $since.
function th_attempts(string $bucket, string $subject, int $since): int
{
    return (int)th_one('SELECT COUNT(*) AS n FROM attempts WHERE bucket = ? AND client = ? AND at >= ?',
        [$bucket, $subject, $since])['n'];
}

// Counts one act against every limit named ([bucket, subject, limit, window]) in the
// open transaction, or counts nothing and returns null when one of them is spent.
// Returns the row IDs of what was counted, so that an act that turns out to be
// allowed (a right password) can be taken back.
function th_limit_take(array $limits): ?array
{
    $now = th_time();
    th_exec('DELETE FROM attempts WHERE at < ?', [$now - max(86400, th_window())]);
    foreach ($limits as [$bucket, $subject, $limit, $window]) {
        if (th_attempts($bucket, $subject, $now - $window) >= $limit) {
            return null;
        }
    }
    $ids = [];
    foreach ($limits as [$bucket, $subject]) {
        th_exec('INSERT INTO attempts (bucket, client, at) VALUES (?, ?, ?)', [$bucket, $subject, $now]);
        $ids[] = (int)th_db()->lastInsertId();
    }
    return $ids;
}

// Takes back acts counted by th_limit_take.
function th_limit_release(array $ids): void
{
    if ($ids === []) {
        return;
    }
    th_transaction(function () use ($ids): void {
        foreach ($ids as $id) {
            th_exec('DELETE FROM attempts WHERE rowid = ?', [$id]);
        }
    });
}

// Counts an entry-form post, in the open transaction, against the limits of the
// client's address for this pool (TH_POST_LIMIT: an office behind one address can
// still fill its pool) and for all pools (TH_POST_ADDRESS_LIMIT); null when one is spent.
function th_post_limit_take(string $pool): ?array
{
    $window = th_window();
    return th_limit_take([
        ['post', th_client() . ' ' . $pool, th_int_setting('TH_POST_LIMIT', 60), $window],
        ['post-address', th_client(), th_int_setting('TH_POST_ADDRESS_LIMIT', 600), $window],
    ]);
}

// A refused login is counted for the client's address (TH_AUTH_LIMIT, all accounts
// together: one address guessing at many accounts), for the account and the
// address together (TH_ACCOUNT_LIMIT: one address guessing at one account) and for
// the account from everywhere. The account itself is never shut: an address without
// refused logins on it is always checked, so its manager gets in whatever others
// try. While the account has TH_ACCOUNT_LIMIT refused logins or more in the window,
// an address that was refused on it may try again only once every
// TH_ACCOUNT_PAUSE seconds: many addresses guessing at one account are slowed down.
// Null (and nothing counted) when the login may not be checked now.
function th_login_take(string $accountKey): ?array
{
    $client = th_client();
    $pair = $accountKey . ' ' . $client;
    $window = th_window();
    $accountLimit = th_int_setting('TH_ACCOUNT_LIMIT', 10);
    $since = th_time() - $window;
    if (th_attempts('denied-pair', $pair, $since) > 0
        && th_attempts('denied-account', $accountKey, $since) >= $accountLimit) {
        $last = th_one('SELECT MAX(at) AS at FROM attempts WHERE bucket = ? AND client = ?', ['denied-pair', $pair]);
        if (th_time() - (int)($last['at'] ?? 0) < th_int_setting('TH_ACCOUNT_PAUSE', 60)) {
            return null;
        }
    }
    return th_limit_take([
        ['denied', $client, th_int_setting('TH_AUTH_LIMIT', 30), $window],
        ['denied-pair', $pair, $accountLimit, $window],
        ['denied-account', $accountKey, PHP_INT_MAX, $window],
    ]);
}

// Counts a login attempt before its password is checked; refuses (429) when the
// address may not try now (th_login_take). The caller releases the count when the
// password was right.
function th_login_begin(string $accountKey): array
{
    $ids = th_transaction(fn() => th_login_take($accountKey));
    if ($ids === null) {
        header('Retry-After: ' . max(1, th_int_setting('TH_ACCOUNT_PAUSE', 60)));
        th_fail(429, 'Database Access denied: too many refused attempts from your address. Try again later.');
    }
    return $ids;
}

// ---- accounts -------------------------------------------------------------

// The manager whose key, ID and password match, or null. Every attempt is counted
// before the password is checked, and taken back only when it was right; the check
// spends the time of one password check whether the account exists or not.
function th_authenticate(string $key, string $id, #[\SensitiveParameter] string $password): ?array
{
    static $dummy = null;
    $normal = th_normalise_key($key);
    $counted = th_login_begin($normal ?? '(invalid key)');
    $row = null;
    if ($normal !== null && ctype_digit($id) && strlen($id) <= 18) {
        $row = th_one('SELECT id, mgr_key, password_hash FROM managers WHERE id = ?', [(int)$id]);
        // Accounts of before the keys were normalised answer to the normalised key too.
        if ($row !== null && th_normalise_key($row['mgr_key']) !== $normal) {
            $row = null;
        }
    }
    if ($row === null) {
        $dummy ??= password_hash('no account', PASSWORD_DEFAULT);
        password_verify($password, $dummy);
        return null;
    }
    if (!password_verify($password, $row['password_hash'])) {
        return null;
    }
    th_limit_release($counted);
    return $row;
}

// The posted account fields of a database request (poolMgrID, poolFileID, password,
// poolMgrKey): the manager's ID and the pool file's index, or the refusal.
function th_authenticated_file(): array
{
    $mgrId = th_field('poolMgrID', 20);
    $fileId = th_field('poolFileID', TH_MAX_FILE_ID);
    $password = th_field('password', TH_MAX_PASSWORD);
    $key = th_field('poolMgrKey', TH_MAX_KEY);
    $manager = th_authenticate($key, $mgrId, $password);
    if ($manager === null || !th_valid_file_id($fileId)) {
        th_fail(403, 'Database Access denied.');
    }
    return [(int)$manager['id'], $fileId];
}

// The manager with this key and ID (no password: entry forms post to it), or null.
function th_manager(string $key, string $id): ?array
{
    $normal = th_normalise_key($key);
    if ($normal === null || !ctype_digit($id) || strlen($id) > 18) {
        return null;
    }
    $row = th_one('SELECT id, mgr_key FROM managers WHERE id = ?', [(int)$id]);
    return $row !== null && th_normalise_key($row['mgr_key']) === $normal ? $row : null;
}

// The bytes stored for an account's brackets: names, addresses and records.
function th_account_bytes(int $mgrId): int
{
    $row = th_one('SELECT SUM(LENGTH(CAST(name AS BLOB)) + LENGTH(CAST(email AS BLOB)) + LENGTH(CAST(data AS BLOB))) AS n
        FROM brackets WHERE mgr_id = ?', [$mgrId]);
    return (int)($row['n'] ?? 0);
}

function th_valid_file_id(string $s): bool
{
    return $s !== '' && strlen($s) <= TH_MAX_FILE_ID && preg_match('/^[0-9.]+$/', $s) === 1;
}

// True when $url is one of the pages registered for the account.
function th_redirect_registered(int $mgrId, string $url): bool
{
    return th_one('SELECT 1 AS yes FROM redirects WHERE mgr_id = ? AND url = ?', [$mgrId, $url]) !== null;
}
