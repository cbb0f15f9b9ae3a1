<?php
// Sets up a pool manager's account for the online bracket database.
// Post: poolMgrKey, password, optionally newPassword (a new security code: set only
// when password is the account's current one), and optionally redirectURLs (the pages, separated by
// spaces or line breaks, that the account's entry forms may send entrants to; the
// field replaces the list, an empty field clears it).
// Reply: "<Pool Manager ID>n</Pool Manager ID>".
// A new key creates the account; an existing one answers only to its own password,
// and a wrong one counts as a refused login.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

const TH_MAX_REDIRECTS = 10;

th_require_post();
$key = th_normalise_key(th_field('poolMgrKey', TH_MAX_KEY));
$password = th_field('password', TH_MAX_PASSWORD);
$newPassword = th_has_field('newPassword') ? th_field('newPassword', TH_MAX_PASSWORD) : null;
if ($newPassword !== null && th_char_count($newPassword) < TH_MIN_PASSWORD) {
    th_fail(400, 'Invalid request: the security code must be at least eight characters.');
}
if ($key === null) {
    th_fail(400, 'Invalid request: a pool manager key is required, without invisible characters.');
}
$redirects = null;
if (th_has_field('redirectURLs')) {
    $redirects = preg_split('/[\s,]+/', trim(th_field('redirectURLs', TH_MAX_REDIRECTS * (TH_MAX_URL + 1))), -1,
        PREG_SPLIT_NO_EMPTY);
    if (count($redirects) > TH_MAX_REDIRECTS) {
        th_fail(400, 'Invalid request: at most ' . TH_MAX_REDIRECTS . ' redirect pages can be registered.');
    }
    foreach ($redirects as $url) {
        if (!th_valid_web_address($url)) {
            th_fail(400, 'Invalid request: every redirect page must be an http:// or https:// address.');
        }
    }
}

$setup = th_transaction(fn() => th_limit_take([['account', th_client(), th_int_setting('TH_AUTH_LIMIT', 30), th_window()]]));
if ($setup === null) {
    th_fail(429, 'Database Access denied: too many attempts from your address. Try again later.');
}

// Returns the account's ID when the password is its own, else null; counted as a login.
function th_existing_account(string $key, array $row, #[\SensitiveParameter] string $password): ?int
{
    $counted = th_login_begin($key);
    if (!password_verify($password, $row['password_hash'])) {
        return null;
    }
    th_limit_release($counted);
    $id = (int)$row['id'];
    if (password_needs_rehash($row['password_hash'], PASSWORD_DEFAULT)) {
        $hash = password_hash($password, PASSWORD_DEFAULT);
        th_transaction(fn() => th_exec('UPDATE managers SET password_hash = ? WHERE id = ?', [$hash, $id]));
    }
    return $id;
}

$row = th_one('SELECT id, mgr_key, password_hash FROM managers WHERE mgr_key = ?', [$key]);
if ($row === null) {
    // A new account takes the new code when one is given.
    if ($newPassword !== null) {
        $password = $newPassword;
        $newPassword = null;
    }
    if (th_char_count($password) < TH_MIN_PASSWORD) {
        th_fail(400, 'Invalid request: the security code must be at least eight characters.');
    }
    $hash = password_hash($password, PASSWORD_DEFAULT);
    $id = th_transaction(function () use ($key, $hash): ?int {
        if (th_one('SELECT id FROM managers WHERE mgr_key = ?', [$key]) !== null) {
            return null; // set up by a post running at the same time
        }
        th_exec('INSERT INTO managers (mgr_key, password_hash, created) VALUES (?, ?, ?)', [$key, $hash, th_now()]);
        return (int)th_db()->lastInsertId();
    });
    $row = $id === null ? th_one('SELECT id, mgr_key, password_hash FROM managers WHERE mgr_key = ?', [$key]) : null;
}
if ($row !== null) {
    $id = th_existing_account($key, $row, $password);
    if ($id === null) {
        th_fail(403, 'Database Access denied: this pool manager key already has another security code.');
    }
    if ($newPassword !== null) {
        $hash = password_hash($newPassword, PASSWORD_DEFAULT);
        th_transaction(fn() => th_exec('UPDATE managers SET password_hash = ? WHERE id = ?', [$hash, $id]));
    }
}
if ($redirects !== null) {
    th_transaction(function () use ($id, $redirects): void {
        th_exec('DELETE FROM redirects WHERE mgr_id = ?', [$id]);
        foreach (array_unique($redirects) as $url) {
            th_exec('INSERT INTO redirects (mgr_id, url) VALUES (?, ?)', [$id, $url]);
        }
    });
}
th_text_reply("Tallyhouse Pool Manager\n" . th_element('Pool Manager ID', (string)$id) . "\n");
