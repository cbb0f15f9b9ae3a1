<?php
// Sets up a pool manager's account for the online bracket database.
// Post: poolMgrKey, password. Reply: "<Pool Manager ID>n</Pool Manager ID>".
// A new key creates the account; an existing one answers only to its own password.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
if (th_limit_reached('account')) {
    th_fail(429, 'Database Access denied: too many attempts from your address. Try again later.');
}
th_count_attempt('account');
$key = th_field('poolMgrKey', TH_MAX_KEY);
$password = th_field('password', TH_MAX_PASSWORD);
if (trim($key) === '' || th_has_control($key)) {
    th_fail(400, 'Invalid request: a pool manager key is required.');
}
if (strlen($password) < TH_MIN_PASSWORD) {
    th_fail(400, 'Invalid request: the security code must be at least four characters.');
}

$db = th_db();
$db->beginTransaction();
$q = $db->prepare('SELECT id, password_hash FROM managers WHERE mgr_key = ?');
$q->execute([$key]);
$row = $q->fetch();
if ($row === false) {
    $db->prepare('INSERT INTO managers (mgr_key, password_hash, created) VALUES (?, ?, ?)')
        ->execute([$key, password_hash($password, PASSWORD_DEFAULT), th_now()]);
    $id = (int)$db->lastInsertId();
} elseif (password_verify($password, $row['password_hash'])) {
    $id = (int)$row['id'];
    if (password_needs_rehash($row['password_hash'], PASSWORD_DEFAULT)) {
        $db->prepare('UPDATE managers SET password_hash = ? WHERE id = ?')
            ->execute([password_hash($password, PASSWORD_DEFAULT), $id]);
    }
} else {
    $db->rollBack();
    th_fail(403, 'Database Access denied: this pool manager key already has another security code.');
}
$db->commit();
th_text_reply("Tallyhouse Pool Manager\n" . th_element('Pool Manager ID', (string)$id) . "\n");
