<?php
// The official results of one tournament field.
// Post: filename (a results name, "_FirstFour" appended for a field with the First Four).
// Reply: the winners' team IDs of games 1-67 joined by ",", 0 for a game not yet decided.
// Uploaded results come first; a stored value that is no consistent bracket of its
// tournament (kept from before uploads were checked) gives way to the shipped file.
declare(strict_types=1);
define('TH_SERVER', 1);
require __DIR__ . '/../lib/common.php';

th_require_post();
$name = th_field('filename', 64);
if (!preg_match('/^[A-Za-z0-9_-]{1,64}$/', $name)) {
    th_fail(400, 'No results: the results name is not valid.');
}
$row = th_one('SELECT value FROM results WHERE name = ?', [$name]);
$value = $row === null ? false : (string)$row['value'];
if ($value !== false && th_results_fault($name, $value) !== null) {
    error_log("Tallyhouse server: the stored results $name are no consistent bracket and are not served.");
    $value = false;
}
if ($value === false) {
    $file = dirname(__DIR__, 2) . '/TournamentResults/' . $name . '.txt';
    $value = is_file($file) ? trim((string)file_get_contents($file)) : false;
}
if ($value === false || $value === '') {
    th_fail(404, 'No results are available for this tournament yet.');
}
th_text_reply($value);
