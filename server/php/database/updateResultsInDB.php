<?php
// Replaces the official results of one tournament field. Only for the server's
// administrator: the token configured as TH_ADMIN_TOKEN must come with the post,
// as the field adminToken or the header "Authorization: Bearer <token>".
// Post: resultsName, resultsValue (67 team IDs joined by ","). Reply: one sentence.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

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
if ($given === '' || !hash_equals($expected, $given)) {
    th_fail(403, 'Results were not saved: the administrator token is missing or wrong.');
}
$name = th_field('resultsName', 64);
if (!preg_match('/^[A-Za-z0-9_-]{1,64}$/', $name)) {
    th_fail(400, 'Results were not saved: the results name is missing or not valid.');
}
$items = explode(',', th_field('resultsValue', 1024));
if (count($items) !== 64 && count($items) !== TH_GAMES) {
    th_fail(400, 'Results were not saved: 67 team IDs are expected.');
}
foreach ($items as $item) {
    if (!ctype_digit($item) || strlen($item) > 2 || (int)$item > TH_MAX_TEAM_ID) {
        th_fail(400, 'Results were not saved: every value must be a team ID from 0 to 68.');
    }
}
$value = implode(',', array_map('intval', $items));
th_db()->prepare('INSERT INTO results (name, value, updated) VALUES (?, ?, ?)
    ON CONFLICT(name) DO UPDATE SET value = excluded.value, updated = excluded.updated')
    ->execute([$name, $value, th_now()]);
th_text_reply("Results for $name were saved.");
