<?php
// The official results of one tournament field.
// Post: filename (a results name, "_FirstFour" appended for a field with the First Four).
// Reply: the winners' team IDs of games 1-67 joined by ",", 0 for a game not yet decided.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
$name = th_field('filename', 64);
if (!preg_match('/^[A-Za-z0-9_-]{1,64}$/', $name)) {
    th_fail(400, 'No results: the results name is not valid.');
}
$q = th_db()->prepare('SELECT value FROM results WHERE name = ?');
$q->execute([$name]);
$value = $q->fetchColumn();
if ($value === false) {
    $file = dirname(__DIR__, 2) . '/TournamentResults/' . $name . '.txt';
    $value = is_file($file) ? trim((string)file_get_contents($file)) : false;
}
if ($value === false || $value === '') {
    th_fail(404, 'No results are available for this tournament yet.');
}
th_text_reply($value);
