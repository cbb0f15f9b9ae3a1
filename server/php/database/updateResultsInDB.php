<?php
// Replaces the official results of one tournament field. Only for the server's
// administrator: the token configured as TH_ADMIN_TOKEN (at least 32 characters)
// must come with the post, as the field adminToken or the header
// "Authorization: Bearer <token>". Refused tokens are limited per client address
// (TH_ADMIN_LIMIT in TH_POST_WINDOW seconds).
// Post: resultsName, resultsValue (67 team IDs joined by ","). Reply: one sentence.
// The value must be a consistent bracket of the tournament that the name belongs to.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

const TH_MIN_ADMIN_TOKEN = 32;

// True when the given token is the configured one; every try is counted first
// and taken back only when it was right.
function th_admin_token_accepted(#[\SensitiveParameter] string $expected, #[\SensitiveParameter] string $given): bool
{
    $counted = th_transaction(fn() => th_limit_take([['admin', th_client(), th_int_setting('TH_ADMIN_LIMIT', 10), th_window()]]));
    if ($counted === null) {
        th_fail(429, 'Results were not saved: too many refused attempts from your address. Try again later.');
    }
    if ($given === '' || !hash_equals($expected, $given)) {
        return false;
    }
    th_limit_release($counted);
    return true;
}

th_require_post();
$expected = th_setting('TH_ADMIN_TOKEN');
$given = th_field('adminToken', 256);
$auth = (string)($_SERVER['HTTP_AUTHORIZATION'] ?? '');
if ($given === '' && stripos($auth, 'Bearer ') === 0) {
    $given = trim(substr($auth, 7));
}
if ($expected === '') {
    th_fail(403, 'Results were not saved: this server does not accept result uploads.');
}
if (strlen($expected) < TH_MIN_ADMIN_TOKEN) {
    error_log('Tallyhouse server: TH_ADMIN_TOKEN is shorter than ' . TH_MIN_ADMIN_TOKEN
        . ' characters, so result uploads are disabled. Set a longer token to accept them.');
    th_fail(403, 'Results were not saved: this server does not accept result uploads.');
}
if (!th_admin_token_accepted($expected, $given)) {
    th_fail(403, 'Results were not saved: the administrator token is missing or wrong.');
}
$name = th_field('resultsName', 64);
if (!preg_match('/^[A-Za-z0-9_-]{1,64}$/', $name)) {
    th_fail(400, 'Results were not saved: the results name is missing or not valid.');
}
$value = th_field('resultsValue', 1024);
$fault = th_results_fault($name, $value);
if ($fault !== null) {
    th_fail(400, "Results were not saved: $fault.");
}
$value = implode(',', array_map('intval', explode(',', $value)));
th_transaction(fn() => th_exec('INSERT INTO results (name, value, updated) VALUES (?, ?, ?)
    ON CONFLICT(name) DO UPDATE SET value = excluded.value, updated = excluded.updated', [$name, $value, th_now()]));
th_text_reply("Results for $name were saved.");
